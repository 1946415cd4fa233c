// The student service.
#include "services/ServiceEleve.h"

#include <map>
#include <string>

#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/RelationsCours.h"
#include "model/RequetesEleves.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// An empty identifier, set (a value never set does not unscramble).
TypeLoginChiffre LoginVide() {
  TypeLoginChiffre vide;
  vide.SetValeurEnClair("");
  return vide;
}

// The operations not built yet.
[[noreturn]] void NonDisponible(const char* AOperation) {
  throw Exception(std::string("Opération non disponible : ") + AOperation);
}

}  // namespace

// --- registration

void TServiceEleve::DeclarerService() {
  DeclarerServiceMetier<IServiceEleve>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiClientServeur_* eleves = b->XiEleve();
    TXiClientServeur_* ressources = b->XiRessource();
    TXiClientServeur_* relations = b->XiRelationRessourceEleve();
    // By parameter name ("X.Elements" for the elements of array X).
    const std::map<std::string, TXiClientServeur_*> tables = {
        {"ANumeroEleve", eleves},
        {"ATableauEleves.Elements", eleves},
        {"ATableau.Elements", eleves},
        {"ANumeroRessource", ressources},
        {"ATableauRessources.Elements", ressources},
        {"ANumeroRessourceOrigine", ressources},
        {"ANumeroRessourceDest", ressources},
        {"ATabPromosAAjouterSurAnnee.Elements", ressources},
        {"ATabPromosASupprimerSurAnnee.Elements", ressources},
        {"ATabPromosEntree.Elements", ressources},
        {"ATabPromosSortie.Elements", ressources},
        {"ANumeroRelationRessourceEleve", relations},
        {"ATableauRelRessourcesEleves.Elements", relations},
        {"ATableauRelationsRessourceEleve.Elements", relations},
        {"ANumeroCivilite", b->XiCivilite()},
        {"ANumeroAssurance", b->XiAssurance()},
        {"ANumeroMutuelle", b->XiMutuelle()},
        {"ANumeroMotifCotisation", b->XiMotifCotisation()},
        {"ANumeroLieu", b->XiLieu()},
        {"ANumeroVille", b->XiLieu()},
        {"ANumeroPays", b->XiPays()},
        {"ANumeroModaliteAdmission", b->XiModaliteAdmission()},
        {"ANumeroModalite", b->XiModaliteAdmission()},
        {"ANumeroProvince", b->XiProvince()},
        {"ANumeroCopieUtilisateur", b->XiCopieUtilisateur()},
        {"ANumeroPhoto", b->XiFichierExterne()},
    };
    for (int32_t m = 3; m < info.GetNombreMethodes(); ++m) {
      TInfoMethodeServiceInvocable* methode = info.GetInfoMethodeDIndice(m);
      for (int32_t k = 0; k < methode->GetNombreParametres(); ++k) {
        const std::string nom = methode->GetIEmeInfoParametre(k)->FNom;
        if (nom == "ANumeroCree") {
          DefinirSerialisateurNumeroArticle(info, methode->FNom, nom,
                                            methode->FNom == "InsererDansLaRessource" ? relations : eleves);
          continue;
        }
        for (const std::string& chemin : {nom, nom + ".Elements"}) {
          auto it = tables.find(chemin);
          if (it != tables.end()) DefinirSerialisateurNumeroArticle(info, methode->FNom, chemin, it->second);
        }
      }
    }
  });
}

// --- common steps

void TServiceEleve::ExigerDroit(TypeDroitPersonne ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

TIdentitesPersonnes TServiceEleve::Identites() {
  return TIdentitesPersonnes(BaseXiKC(), TypeGenreConnexion::GConnex_Eleve,
                             [this](TypeDroitPersonne d) { return PossedeDroit(d); });
}

template <class F>
void TServiceEleve::ModifierEleve(uint32_t ANumeroEleve, F&& changer) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  ModifierArticle(*BaseXiKC()->XiEleve(), ANumeroEleve, false, std::forward<F>(changer));
}

template <class V, class F>
Intf<IResultat> TServiceEleve::ModifierSiChange(uint32_t ANumeroEleve, const V& AValeur, F&& champ) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  if (champ(e) == AValeur) return nullptr;
  champ(e) = AValeur;
  eleves->Modifier(ANumeroEleve, e);
  return nullptr;
}

template <class F>
void TServiceEleve::ModifierReference(uint32_t ANumeroEleve, TXiClientServeur_* table, uint32_t ANumero, F&& champ) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) {
    table->VerifierArticleExiste(ANumero, true);
    champ(e) = ANumero;
  });
}

template <class F>
Intf<IResultat> TServiceEleve::PourChaqueEleve(std::span<const uint32_t> ATableauEleves,
                                               TypeOptionOperationTableau AOption, F&& operation) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiEleve(), ATableauEleves,
                                  AOption, std::forward<F>(operation));
}

// --- creation

void TServiceEleve::Creer(const std::string& ANom, const std::string& APrenom, TDateTime ADate, bool ASexe,
                          uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    ExigerDroit(TypeDroitPersonne::CreerEleve);
    TXiEleve* eleves = BaseXiKC()->XiEleve();
    TypeEleve e;
    eleves->InitialiserArticle(e);
    e.Nom = ANom;
    e.Prenom = APrenom;
    e.InfoNaissance.Date = ADate;
    e.InfoNaissance.Sexe = ASexe;
    cree = eleves->Creer(e);
    Identites().CreerIdentiteInitiale(cree, ANom);
  });
  ANumeroCree = cree;
}

// --- fields

void TServiceEleve::ModifierCivilite(uint32_t ANumeroEleve, uint32_t ANumeroCivilite) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.NumeroCivilite = ANumeroCivilite; });
}

Intf<IResultat> TServiceEleve::ModifierCiviliteTableau(std::span<const uint32_t> ATableauEleves,
                                                       uint32_t ANumeroCivilite, TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierCivilite(n, ANumeroCivilite); });
}

void TServiceEleve::ModifierNom(uint32_t ANumeroEleve, const std::string& ANom) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Nom = ANom; });
}

void TServiceEleve::ModifierNomJF(uint32_t ANumeroEleve, const std::string& ANom) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.NomJF = ANom; });
}

void TServiceEleve::ModifierPrenom(uint32_t ANumeroEleve, const std::string& APrenom) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Prenom = APrenom; });
}

Intf<IResultat> TServiceEleve::ModifierNumeroNational(uint32_t ANumeroEleve, const std::string& ANumeroNational) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  if (e.NumeroNational == ANumeroNational) return nullptr;
  if (!ANumeroNational.empty())
    for (uint32_t autre : eleves->FIndexNumeroNational->ListeNumerosDe(&TypeEleve::NumeroNational, ANumeroNational))
      if (autre != ANumeroEleve) return NouveauResultat<TResultatBaseModificationElementImpossible>();
  eleves->LireArticleExistant(ANumeroEleve, e);
  e.NumeroNational = ANumeroNational;
  eleves->Modifier(ANumeroEleve, e);
  return nullptr;
}

Intf<IResultat> TServiceEleve::ModifierNumeroSecuriteS(uint32_t ANumeroEleve, const std::string& ANumeroSecuriteS) {
  return ModifierSiChange(ANumeroEleve, ANumeroSecuriteS, [](TypeEleve& e) -> auto& { return e.NumeroSecuriteS; });
}

Intf<IResultat> TServiceEleve::ModifierCleSecuriteS(uint32_t ANumeroEleve, const std::string& ACleSecuriteS) {
  return ModifierSiChange(ANumeroEleve, ACleSecuriteS, [](TypeEleve& e) -> auto& { return e.CleSecuriteS; });
}

Intf<IResultat> TServiceEleve::ModifierCommentaire(uint32_t ANumeroEleve, const std::string& ACommentaire) {
  return ModifierSiChange(ANumeroEleve, ACommentaire, [](TypeEleve& e) -> auto& { return e.Commentaire; });
}

Intf<IResultat> TServiceEleve::ModifierCotisation(uint32_t ANumeroEleve, TypeCotisation ACotisation) {
  return ModifierSiChange(ANumeroEleve, ACotisation, [](TypeEleve& e) -> auto& { return e.Cotisation; });
}

Intf<IResultat> TServiceEleve::ModifierNumeroContrat(uint32_t ANumeroEleve, const std::string& ANumeroContrat) {
  return ModifierSiChange(ANumeroEleve, ANumeroContrat, [](TypeEleve& e) -> auto& { return e.NumeroContrat; });
}

void TServiceEleve::ModifierAssurance(uint32_t ANumeroEleve, uint32_t ANumeroAssurance) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.NumeroAssurance = ANumeroAssurance; });
}

void TServiceEleve::ModifierMutuelle(uint32_t ANumeroEleve, uint32_t ANumeroMutuelle) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.NumeroMutuelle = ANumeroMutuelle; });
}

void TServiceEleve::ModifierMotifCotisation(uint32_t ANumeroEleve, uint32_t ANumeroMotifCotisation) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.MotifCotisation = ANumeroMotifCotisation; });
}

void TServiceEleve::ModifierDate(uint32_t ANumeroEleve, TDateTime ADate) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.InfoNaissance.Date = ADate; });
}

void TServiceEleve::ModifierLieu(uint32_t ANumeroEleve, uint32_t ANumeroLieu) {
  ModifierReference(ANumeroEleve, BaseXiKC()->XiLieu(), ANumeroLieu,
                    [](TypeEleve& e) -> auto& { return e.InfoNaissance.NumeroLieu; });
}

Intf<IResultat> TServiceEleve::ModifierLieuTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroLieu,
                                                   TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierLieu(n, ANumeroLieu); });
}

void TServiceEleve::ModifierPays(uint32_t ANumeroEleve, uint32_t ANumeroPays) {
  ModifierReference(ANumeroEleve, BaseXiKC()->XiPays(), ANumeroPays,
                    [](TypeEleve& e) -> auto& { return e.InfoNaissance.Nationalite; });
}

Intf<IResultat> TServiceEleve::ModifierPaysTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroPays,
                                                   TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierPays(n, ANumeroPays); });
}

void TServiceEleve::ModifierSexe(uint32_t ANumeroEleve, bool ASexe) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.InfoNaissance.Sexe = ASexe; });
}

Intf<IResultat> TServiceEleve::ModifierSexeTableau(std::span<const uint32_t> ATableauEleves, bool ASexe,
                                                   TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierSexe(n, ASexe); });
}

void TServiceEleve::ModifierCursus(uint32_t ANumeroEleve, const std::string& ACursus) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.InfoAnnee.Cursus = ACursus; });
}

void TServiceEleve::ModifierRedoublant(uint32_t ANumeroEleve, bool ARedoublant) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.InfoAnnee.Redoublant = ARedoublant; });
}

Intf<IResultat> TServiceEleve::ModifierRedoublantTableau(std::span<const uint32_t> ATableauEleves, bool ARedoublant,
                                                         TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierRedoublant(n, ARedoublant); });
}

void TServiceEleve::ModifierModaliteAdmission(uint32_t ANumeroEleve, uint32_t ANumeroModaliteAdmission) {
  ModifierReference(ANumeroEleve, BaseXiKC()->XiModaliteAdmission(), ANumeroModaliteAdmission,
                    [](TypeEleve& e) -> auto& { return e.InfoAnnee.NumeroModaliteAdmission; });
}

Intf<IResultat> TServiceEleve::ModifierModaliteAdmissionTableau(std::span<const uint32_t> ATableauEleves,
                                                                uint32_t ANumeroModalite,
                                                                TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierModaliteAdmission(n, ANumeroModalite); });
}

void TServiceEleve::ModifierEmail(uint32_t ANumeroEleve, const std::string& AEmail) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Email = AEmail; });
}

void TServiceEleve::ModifierAdresse1(uint32_t ANumeroEleve, const std::string& AAdresse1) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse1 = AAdresse1; });
}

void TServiceEleve::ModifierAdresse2(uint32_t ANumeroEleve, const std::string& AAdresse2) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse2 = AAdresse2; });
}

void TServiceEleve::ModifierAdresse3(uint32_t ANumeroEleve, const std::string& AAdresse3) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse3 = AAdresse3; });
}

void TServiceEleve::ModifierAdresse4(uint32_t ANumeroEleve, const std::string& AAdresse4) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse4 = AAdresse4; });
}

void TServiceEleve::ModifierCodePostal(uint32_t ANumeroEleve, const std::string& ACodePostal) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.CodePostal = ACodePostal; });
}

void TServiceEleve::ModifierVille(uint32_t ANumeroEleve, uint32_t ANumeroVille) {
  ModifierReference(ANumeroEleve, BaseXiKC()->XiLieu(), ANumeroVille,
                    [](TypeEleve& e) -> auto& { return e.Adresse.Ville; });
}

Intf<IResultat> TServiceEleve::ModifierVilleTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroVille,
                                                    TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierVille(n, ANumeroVille); });
}

void TServiceEleve::ModifierPaysAdresse(uint32_t ANumeroEleve, uint32_t ANumeroPays) {
  ModifierReference(ANumeroEleve, BaseXiKC()->XiPays(), ANumeroPays,
                    [](TypeEleve& e) -> auto& { return e.Adresse.NumeroPays; });
}

void TServiceEleve::ModifierProvinceAdresse(uint32_t ANumeroEleve, uint32_t ANumeroProvince) {
  ModifierReference(ANumeroEleve, BaseXiKC()->XiProvince(), ANumeroProvince,
                    [](TypeEleve& e) -> auto& { return e.Adresse.NumeroProvince; });
}

void TServiceEleve::ModifierTelephoneFixe(uint32_t ANumeroEleve, const std::string& ATelephone) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Telephone.Fixe = ATelephone; });
}

void TServiceEleve::ModifierTelephonePortable(uint32_t ANumeroEleve, const std::string& ATelephone) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Telephone.Portable.Numero = ATelephone; });
}

void TServiceEleve::ModifierTelephonePortableIndicatif(uint32_t ANumeroEleve, const std::string& AIndicatif) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Telephone.Portable.Indicatif = AIndicatif; });
}

Intf<IResultat> TServiceEleve::ModifierTelephonePortableIndicatifTableau(std::span<const uint32_t> ATableauEleves,
                                                                         const std::string& AIndicatif,
                                                                         TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierTelephonePortableIndicatif(n, AIndicatif); });
}

void TServiceEleve::ModifierProprio(uint32_t ANumeroEleve, uint32_t ANumeroCopieUtilisateur) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Proprietaire = ANumeroCopieUtilisateur; });
}

Intf<IResultat> TServiceEleve::ModifierProprioTableau(std::span<const uint32_t> ATableauEleves,
                                                      uint32_t ANumeroCopieUtilisateur,
                                                      TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

Intf<IResultat> TServiceEleve::ModifierReceptionSMS(uint32_t ANumeroEleve, bool AAvecReceptionSMS) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  if (e.AvecReceptionSMS == AAvecReceptionSMS) return nullptr;
  if (AAvecReceptionSMS && e.Telephone.Portable.Numero.empty())
    return NouveauResultat<TResultatBaseSMSimpossibleEtudiantSansNoTelephone>();
  e.AvecReceptionSMS = AAvecReceptionSMS;
  eleves->Modifier(ANumeroEleve, e);
  return nullptr;
}

Intf<IResultat> TServiceEleve::ModifierReceptionSMSTableau(std::span<const uint32_t> ATableauEleves,
                                                           bool AAvecReceptionSMS, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableauResultats(TypeGenreOperationTableau::Modification, BaseXiKC()->XiEleve(),
                                           ATableauEleves, AOption,
                                           [&](uint32_t n) { return ModifierReceptionSMS(n, AAvecReceptionSMS); });
}

void TServiceEleve::ModifierDestinataireEnvoiInfo(uint32_t ANumeroEleve, bool ADestinataireEnvoiInfo) {
  // The student is read before the right is asked.
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  e.DestinataireEnvoiInfo = ADestinataireEnvoiInfo;
  eleves->Modifier(ANumeroEleve, e);
}

Intf<IResultat> TServiceEleve::ModifierDestinataireEnvoiInfoEleveTabeauPourTableau(
    std::span<const uint32_t> ATableauEleves, bool ADestinataireEnvoiInfo, TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption,
                         [&](uint32_t n) { ModifierDestinataireEnvoiInfo(n, ADestinataireEnvoiInfo); });
}

void TServiceEleve::ModifierPublication(uint32_t ANumeroEleve, bool AEstPublie) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.EstPublie = AEstPublie; });
}

Intf<IResultat> TServiceEleve::ModifierPublicationTableau(std::span<const uint32_t> ATableauEleves, bool AEstPublie,
                                                          TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierPublication(n, AEstPublie); });
}

void TServiceEleve::AffecterPhoto(uint32_t ANumeroEleve, uint32_t ANumeroPhoto) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TBaseXiKC* b = BaseXiKC();
  VerifierModificationArticle(*b->XiEleve(), ANumeroEleve);
  b->XiFichierExterne()->VerifierArticleExiste(ANumeroPhoto, true);
  ModifierArticle(*b->XiEleve(), ANumeroEleve, false, [&](TypeEleve& e) { e.NumeroPhoto = ANumeroPhoto; });
}

// --- identifier and connection identities

void TServiceEleve::ModifierIdentifiant(uint32_t ANumeroEleve, const std::string& AIdentifiant) {
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  if (!AIdentifiant.empty()) {
    const uint32_t detenteur = BaseXiKC()->RequetesEleves()->GetEleveDIdentifiant(AIdentifiant);
    if (detenteur == ANumeroEleve) return;
    if (detenteur != 0) LeverResultat<TResultatBaseModificationImpossible>();
  }
  e.Identifiant = AIdentifiant;
  eleves->Modifier(ANumeroEleve, e);
}

Intf<IResultat> TServiceEleve::EffacerIdentifiantTableau(std::span<const uint32_t> ATableauEleves,
                                                         TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierIdentifiant(n, ""); });
}

void TServiceEleve::ModifierIdentifiantConnexion(uint32_t ANumeroEleve, const TypeLoginChiffre& AIdentifiant) {
  Identites().ModifierIdentifiantConnexion(ANumeroEleve, AIdentifiant);
}

void TServiceEleve::ModifierMotDePasse(uint32_t ANumeroEleve, const TypeMotDePasseChiffre& AMotDePasse,
                                       bool AMasquerMDP) {
  Identites().ModifierMotDePasse(ANumeroEleve, AMotDePasse, AMasquerMDP);
}

Intf<IResultat> TServiceEleve::ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauEleves,
                                                           const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP,
                                                           TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse, AMasquerMDP); });
}

Intf<IResultat> TServiceEleve::GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau,
                                                                       int32_t ANbCaracteres,
                                                                       TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableau, AOption, [&](uint32_t n) { Identites().GenererMotDePasse(n, ANbCaracteres); });
}

void TServiceEleve::ModifierIdentifiantCAS(uint32_t ANumeroEleve, const TypeLoginChiffre& AIdentifiantCAS) {
  Identites().ModifierIdentifiantCAS(ANumeroEleve, AIdentifiantCAS);
}

Intf<IResultat> TServiceEleve::EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableauEleves,
                                                            TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption,
                         [&](uint32_t n) { ModifierIdentifiantCAS(n, LoginVide()); });
}

// --- deletion: not available yet

void TServiceEleve::Supprimer(uint32_t) { NonDisponible("Supprimer"); }
Intf<IResultat> TServiceEleve::SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) {
  NonDisponible("SupprimerTableau");
}
Intf<IResultat> TServiceEleve::SupprimerTous(TypeOptionOperationTableau) { NonDisponible("SupprimerTous"); }

}  // namespace kc
