// The establishment and establishment-kind services.
#include "services/ServiceEtablissement.h"

#include "model/BaseXiKC.h"
#include "model/Etablissements.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

// --- establishments

void TServiceEtablissement::DeclarerService() {
  DeclarerServiceMetier<IServiceEtablissement>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiEtablissement* etablissements = b->XiEtablissement();
    // Creer is declared apart because it is the one operation that returns a number and takes no
    // existing establishment.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", etablissements);
    // Every operation after Creer (those of IInterface come first).
    for (int32_t m = 4; m < info.GetNombreMethodes(); ++m) {
      // Relies on the interface's order: 0 to 2 are IInterface, 3 is Creer, and from 4 on every
      // operation is taken to have an ANumeroEtablissement parameter. An operation inserted before
      // Creer, or one without that parameter, would require this loop to change.
      const std::string operation = info.GetInfoMethodeDIndice(m)->FNom;
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroEtablissement", etablissements);
      if (operation == "ModifierGenreEtablissement")
        DefinirSerialisateurNumeroArticle(info, operation, "ANumeroGenreEtablissement", b->XiGenreEtablissement());
    }
  });
}

// Common path of the setters below, which differ only in the field their lambda assigns. As the
// template is defined in this source file, it can be used only from here.
template <class F>
void TServiceEtablissement::ModifierChamp(uint32_t ANumeroEtablissement, F&& champ) {
  ModifierArticle(*BaseXiKC()->XiEtablissement(), ANumeroEtablissement, true, std::forward<F>(champ));
}

void TServiceEtablissement::Creer(uint32_t ARangEtablissement, const std::string& ANumeroRNE,
                                  uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiEtablissement* etablissements = BaseXiKC()->XiEtablissement();
  TypeEtablissement e;
  // Defaults first, then the two values given by the caller, which would otherwise be overwritten.
  // Neither the rank nor the RNE number is checked here; a refusal can come only from the table's
  // Creer, and ANumeroCree then stays 0.
  etablissements->InitialiserArticle(e);
  e.RangEtablissement = ARangEtablissement;
  e.NumeroRNE = ANumeroRNE;
  ANumeroCree = etablissements->Creer(e);
}

void TServiceEtablissement::ModifierNom(uint32_t ANumeroEtablissement, const std::string& ANom) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Nom = ANom; });
}

void TServiceEtablissement::ModifierRang(uint32_t ANumeroEtablissement, uint32_t ARangEtablissement) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.RangEtablissement = ARangEtablissement; });
}

void TServiceEtablissement::ModifierAdresse(uint32_t ANumeroEtablissement, const std::string& AAdresse) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Adresse = AAdresse; });
}

void TServiceEtablissement::ModifierGenreEtablissement(uint32_t ANumeroEtablissement,
                                                       uint32_t ANumeroGenreEtablissement) {
  // The only setter here that refers to another table, hence the only one with a check of its own.
  // It runs before the establishment is touched, so an unknown kind is reported ahead of an
  // unknown establishment, the reverse of the company setters. 0 is let through and leaves the
  // establishment without a kind.
  BaseXiKC()->XiGenreEtablissement()->VerifierArticleExiste(ANumeroGenreEtablissement, true);
  ModifierChamp(ANumeroEtablissement,
                [&](TypeEtablissement& e) { e.NumeroGenreEtablissement = ANumeroGenreEtablissement; });
}

void TServiceEtablissement::ModifierNumeroRNE(uint32_t ANumeroEtablissement, const std::string& ANumeroRNE) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.NumeroRNE = ANumeroRNE; });
}

void TServiceEtablissement::ModifierCP(uint32_t ANumeroEtablissement, const std::string& ACodePostal) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.CP = ACodePostal; });
}

void TServiceEtablissement::ModifierVille(uint32_t ANumeroEtablissement, const std::string& AVille) {
  // The town is free text here, whereas a company stores the number of a place; there is nothing
  // to check.
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Ville = AVille; });
}

void TServiceEtablissement::ModifierTelSecretariat(uint32_t ANumeroEtablissement,
                                                   const std::string& ATelSecretariat) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.TelSecretariat = ATelSecretariat; });
}

void TServiceEtablissement::ModifierFax(uint32_t ANumeroEtablissement, const std::string& AFax) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Fax = AFax; });
}

void TServiceEtablissement::ModifierOrigineConstruction(uint32_t ANumeroEtablissement,
                                                        TypeOrigineConstruction AOrigineConstruction) {
  // The enumeration value is stored as received, with no range check at this level.
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.OrigineConstruction = AOrigineConstruction; });
}

void TServiceEtablissement::ModifierCheminExportCarnelis(uint32_t ANumeroEtablissement,
                                                         const std::string& ACheminExportCarnelis) {
  // Kept as text: the export writes to the folder of its own settings.
  ModifierChamp(ANumeroEtablissement,
                [&](TypeEtablissement& e) { e.CheminExportationCarnelis = ACheminExportCarnelis; });
}

void TServiceEtablissement::ModifierNumeroHebergement(uint32_t ANumeroEtablissement,
                                                      const std::string& ANumeroHebergement) {
  ModifierChamp(ANumeroEtablissement, [&](TypeEtablissement& e) { e.NumeroHebergement = ANumeroHebergement; });
}

// --- kinds of establishment

void TServiceGenreEtablissement::DeclarerService() {
  DeclarerServiceMetier<IServiceGenreEtablissement>([this](IInfoServiceInvocable& info) {
    TXiGenreEtablissement* genres = BaseXiKC()->XiGenreEtablissement();
    // CreerSurModele receives a complete record and not just a number, so its parameter is
    // declared as an article of the table; the number it returns is declared separately on the
    // next line.
    DeclarerArticleSiReseau(info, "CreerSurModele", "AGenreEtablissement", genres);
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", genres);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", genres);
    DefinirSerialisateurNumeroArticle(info, "ModifierLibelle", "ANumeroGenreEtablissement", genres);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroGenreEtablissement", genres);
  });
}

void TServiceGenreEtablissement::CreerSurModele(TypeGenreEtablissement& AGenreEtablissement, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // InitialiserArticle is not called: the caller's record is the model, and its fields go to the
  // table as they were filled in. Creer below is the variant that starts from the defaults and
  // sets only the label.
  ANumeroCree = BaseXiKC()->XiGenreEtablissement()->Creer(AGenreEtablissement);
}

void TServiceGenreEtablissement::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiGenreEtablissement* genres = BaseXiKC()->XiGenreEtablissement();
  TypeGenreEtablissement g;
  genres->InitialiserArticle(g);
  g.Libelle = ALibelle;
  ANumeroCree = genres->Creer(g);
}

void TServiceGenreEtablissement::ModifierLibelle(uint32_t ANumeroGenreEtablissement, const std::string& ALibelle) {
  ModifierArticle(*BaseXiKC()->XiGenreEtablissement(), ANumeroGenreEtablissement, true,
                  [&](TypeGenreEtablissement& g) { g.Libelle = ALibelle; });
}

void TServiceGenreEtablissement::Supprimer(uint32_t ANumeroGenreEtablissement) {
  TXiGenreEtablissement* genres = BaseXiKC()->XiGenreEtablissement();
  // The check has to come first, as an exception from it is what keeps SupprimerArticle from being
  // reached. Nothing else is changed beforehand, so a refusal leaves nothing to undo.
  VerifierSuppressionArticle(*genres, ANumeroGenreEtablissement);
  genres->SupprimerArticle(ANumeroGenreEtablissement);
}

}  // namespace kc
