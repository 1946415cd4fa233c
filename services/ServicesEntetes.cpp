// The services of letter headers and signatures.
#include "services/ServicesEntetes.h"

#include "model/BaseXiKC.h"
#include "model/Entetes.h"
#include "netbase/SerialisateursArticles.h"
#include "services/OperationTableau.h"

namespace kc {

// --- headers

template <class I>
template <class F>
Intf<IResultat> TServiceEnteteDe<I>::Champ(uint32_t numero, F&& changer) {
  // The single-field changes and the line changes meet here, each giving a lambda that sets its
  // own field, so the handling of the record is written once. The result is null whatever happens,
  // so a refusal can reach the caller only as an exception.
  ModifierArticle(*this->BaseXiKC()->XiEntete(), numero, true, std::forward<F>(changer));
  return nullptr;
}

template <class I>
template <class F>
Intf<IResultat> TServiceEnteteDe<I>::Ligne(uint32_t numero, uint32_t ligne, size_t nb, F&& changer) {
  // A line outside the header's lines is no change at all.
  if (ligne < 1 || ligne > nb) return nullptr;
  return Champ(numero, [&](TypeEnteteCP& e) { changer(e, ligne - 1); });
}

template <class I>
void TServiceEnteteDe<I>::DecrireCommun(IInfoServiceInvocable& info) {
  // Operations and parameters are named here by strings, which the compiler does not compare with
  // the interface. A parameter renamed in the interface has to be renamed here as well.
  TXiEntete* entetes = this->BaseXiKC()->XiEntete();
  // These two operations take a whole header record as AEntete and not just a number, so the
  // record itself is declared, besides the numbers declared below.
  DeclarerArticleSiReseau(info, "CreerSurModele", "AEntete", entetes);
  DeclarerArticleSiReseau(info, "ModifierSurModele", "AEntete", entetes);
  for (const char* o : {"Creer", "CreerSurModele"}) DefinirSerialisateurNumeroArticle(info, o, "ANumeroCree", entetes);
  // The operations that take the number of an existing header. A new common operation with an
  // ANumeroEntete parameter belongs in this list; Supprimer is absent because only TServiceEntete
  // has it, and declares it itself.
  for (const char* o :
       {"ModifierLibelle", "ModifierAfficherLeLogo", "ModifierTailleR", "ModifierTailleB", "ModifierAfficherLeTexte",
        "ModifierProportions", "ModifierAffichageADroite", "ModifierAffichageCadre", "ModifierTexte",
        "ModifierAutorisationTexte", "ModifierPolice", "ModifierHeight", "ModifierStyle", "ModifierCouleur",
        "ModifierAlignementTexte", "ModifierLogo", "SupprimerLogo", "_Supprimer", "ModifierSurModele"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroEntete", entetes);
  // The path ends in ".Elements" because the header numbers are the items of the array, not the
  // array parameter itself.
  DefinirSerialisateurNumeroArticle(info, "_SupprimerTableau", "ATableauEntetes.Elements", entetes);
}

template <class I>
Intf<IResultat> TServiceEnteteDe<I>::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  // Set before anything can fail, so that a refused creation leaves 0 in the caller's variable and
  // not an earlier number.
  ANumeroCree = 0;
  TXiEntete* entetes = this->BaseXiKC()->XiEntete();
  TypeEnteteCP e;
  // The record gets its starting values first and the label after; the other way round the
  // initialisation could wipe the label. The remaining fields keep what the table gives them.
  entetes->InitialiserArticle(e);
  e.Libelle = ALibelle;
  ANumeroCree = entetes->Creer(e);
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierLibelle(uint32_t ANumeroEntete, const std::string& ALibelle) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.Libelle = ALibelle; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierAfficherLeLogo(uint32_t ANumeroEntete, bool AAfficherLeLogo) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.AfficherLeLogo = AAfficherLeLogo; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierTailleR(uint32_t ANumeroEntete, uint32_t ATailleR) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.TailleR = ATailleR; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierTailleB(uint32_t ANumeroEntete, uint32_t ATailleB) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.TailleB = ATailleB; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierAfficherLeTexte(uint32_t ANumeroEntete, bool AAfficherLeTexte) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.AfficherLeTexte = AAfficherLeTexte; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierProportions(uint32_t ANumeroEntete, bool AProportions) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.Proportions = AProportions; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierAffichageADroite(uint32_t ANumeroEntete, bool AAffichageADroite) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.AffichageADroite = AAffichageADroite; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierAffichageCadre(uint32_t ANumeroEntete, bool AAffichageCadre) {
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.AffichageCadre = AAffichageCadre; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierTexte(uint32_t ANumeroEntete, uint32_t ALigne, const std::string& ATexte) {
  return Ligne(ANumeroEntete, ALigne, kNbLignesLogo, [&](TypeEnteteCP& e, size_t i) { e.Texte[i] = ATexte; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierAutorisationTexte(uint32_t ANumeroEntete, uint32_t ALigne,
                                                              bool AAutorisationTexte) {
  return Ligne(ANumeroEntete, ALigne, kNbLignesLogo,
               [&](TypeEnteteCP& e, size_t i) { e.AutorisationTexte[i] = AAutorisationTexte; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierPolice(uint32_t ANumeroEntete, uint32_t AIndicePolice,
                                                   const std::string& APolice) {
  // The bound here is the number of fonts, not of lines: an AIndicePolice of 2 writes Police[1],
  // and 3 changes nothing although 3 is a good line for ModifierTexte.
  return Ligne(ANumeroEntete, AIndicePolice, kNbPolices, [&](TypeEnteteCP& e, size_t i) { e.Police[i] = APolice; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierHeight(uint32_t ANumeroEntete, uint32_t ALigne, uint16_t AHeight) {
  return Ligne(ANumeroEntete, ALigne, kNbLignesLogo, [&](TypeEnteteCP& e, size_t i) { e.Height[i] = AHeight; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierStyle(uint32_t ANumeroEntete, uint32_t ALigne, uint16_t AStyle) {
  return Ligne(ANumeroEntete, ALigne, kNbLignesLogo, [&](TypeEnteteCP& e, size_t i) { e.Style[i] = AStyle; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierCouleur(uint32_t ANumeroEntete, uint32_t ALigne, int32_t ACouleur) {
  return Ligne(ANumeroEntete, ALigne, kNbLignesLogo, [&](TypeEnteteCP& e, size_t i) { e.Couleur[i] = ACouleur; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierAlignementTexte(uint32_t ANumeroEntete,
                                                            TypeAlignementTexte AAlignementTexte) {
  // The value comes from a caller: an alignment outside the type is refused.
  EnumereEnCardinal(AAlignementTexte);
  // The check above runs before the header is read, so a bad alignment raises even when the header
  // does not exist. The line operations differ: there a bad index returns quietly.
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.AlignementTexte = AAlignementTexte; });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierLogo(uint32_t ANumeroEntete, const TByteDynArray& ALogo) {
  // The bytes replace the stored logo entirely. An empty ALogo therefore leaves the same empty
  // logo as SupprimerLogo.
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.Logo.assign(ALogo.begin(), ALogo.end()); });
}
template <class I>
Intf<IResultat> TServiceEnteteDe<I>::SupprimerLogo(uint32_t ANumeroEntete) {
  // Only the picture's bytes go; AfficherLeLogo keeps its value and is changed by its own
  // operation.
  return Champ(ANumeroEntete, [&](TypeEnteteCP& e) { e.Logo.clear(); });
}

template <class I>
Intf<IResultat> TServiceEnteteDe<I>::_Supprimer(uint32_t ANumeroEntete) {
  TXiEntete* entetes = this->BaseXiKC()->XiEntete();
  // Checked before the transaction is opened, so a refused deletion opens none. The class is named
  // in full because the base of this template depends on I, and its members are not found by a
  // bare name.
  TServiceBase::VerifierSuppressionArticle(*entetes, ANumeroEntete);
  this->ExecuterEnTransaction([&] { entetes->SupprimerArticle(ANumeroEntete); });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceEnteteDe<I>::_SupprimerTableau(std::span<const uint32_t> ATableauEntetes,
                                                      TypeOptionOperationTableau AOption) {
  // Each number passes through _Supprimer, hence through its own check and its own transaction.
  // AOption tells the array operation what to do with the others when one fails.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, this->BaseXiKC()->XiEntete(),
                                  ATableauEntetes, AOption, [&](uint32_t n) { _Supprimer(n); });
}

template <class I>
Intf<IResultat> TServiceEnteteDe<I>::CreerSurModele(TypeEnteteCP& AEntete, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // Both enumerations come from the caller and are checked before the record is created, so that a
  // value outside either type is never stored.
  EnumereEnCardinal(AEntete.OrigineCreation);
  EnumereEnCardinal(AEntete.AlignementTexte);
  // The creation works on a copy, so whatever the table writes into the record does not show in
  // the caller's AEntete. ModifierSurModele, by contrast, does write into the AEntete it is given.
  TypeEnteteCP e = AEntete;
  ANumeroCree = this->BaseXiKC()->XiEntete()->Creer(e);
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceEnteteDe<I>::ModifierSurModele(uint32_t ANumeroEntete, TypeEnteteCP& AEntete) {
  TXiEntete* entetes = this->BaseXiKC()->XiEntete();
  // The principal header is protected like any other change of it, and a
  // header never changes its origin through a model.
  TServiceBase::VerifierModificationArticle(*entetes, ANumeroEntete);
  // Only the alignment needs checking: the origin received in AEntete is overwritten below by the
  // stored one and never reaches the table.
  EnumereEnCardinal(AEntete.AlignementTexte);
  TypeEnteteCP stocke;
  entetes->LireArticleExistant(ANumeroEntete, stocke);
  AEntete.Ident = stocke.Ident;
  AEntete.OrigineCreation = stocke.OrigineCreation;
  // Apart from Ident and the origin, the model replaces the whole record. A caller who wants to
  // change one field must therefore send the others with their current values, or use the
  // single-field operation.
  entetes->Modifier(ANumeroEntete, AEntete);
  return nullptr;
}

// The template's bodies are in this source file, so they have to be instantiated here for each
// interface. A third interface would need its own line, or its class would not link.
template class TServiceEnteteDe<IServiceEnteteCP>;
template class TServiceEnteteDe<IServiceEntete>;

void TServiceEnteteCP::DeclarerService() {
  DeclarerServiceMetier<IServiceEnteteCP>([this](IInfoServiceInvocable& info) { DecrireCommun(info); },
                                          kTypesDeClientServicesCommuns);
}

void TServiceEntete::DeclarerService() {
  DeclarerServiceMetier<IServiceEntete>([this](IInfoServiceInvocable& info) {
    // The common declarations come first and those of the two operations added by this class
    // follow.
    DecrireCommun(info);
    TXiEntete* entetes = BaseXiKC()->XiEntete();
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroEntete", entetes);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauEntetes.Elements", entetes);
  });
}

Intf<IResultat> TServiceEntete::Supprimer(uint32_t ANumeroEntete) {
  TXiEntete* entetes = BaseXiKC()->XiEntete();
  VerifierSuppressionArticle(*entetes, ANumeroEntete);
  // No transaction is opened here, unlike in _Supprimer, so grouping this deletion with other
  // writes is up to the caller.
  entetes->SupprimerArticle(ANumeroEntete);
  return nullptr;
}

Intf<IResultat> TServiceEntete::SupprimerTableau(std::span<const uint32_t> ATableauEntetes,
                                                 TypeOptionOperationTableau AOption) {
  // The lambda calls Supprimer and not _Supprimer, so the elements are deleted without a
  // transaction each; that is the difference from _SupprimerTableau.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiEntete(), ATableauEntetes,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- signatures

template <class I>
void TServiceSignatureDe<I>::DecrireCommun(IInfoServiceInvocable& info) {
  TXiSignature* signatures = this->BaseXiKC()->XiSignature();
  DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", signatures);
  // Supprimer is not in the list because the common interface lacks it; TServiceSignature declares
  // it after calling this method.
  for (const char* o : {"ModifierLibelle", "ModifierLogo", "_Supprimer"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroSignature", signatures);
}

template <class I>
void TServiceSignatureDe<I>::Creer(const std::string& ALibelle, const TByteDynArray& ALogo, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiSignature* signatures = this->BaseXiKC()->XiSignature();
  TypeSignatureCP s;
  // Initialised before the two fields are set, for the same reason as a header. A signature
  // receives its logo at creation, where a header gets it later through ModifierLogo.
  signatures->InitialiserArticle(s);
  s.Libelle = ALibelle;
  s.Logo.assign(ALogo.begin(), ALogo.end());
  ANumeroCree = signatures->Creer(s);
}

template <class I>
void TServiceSignatureDe<I>::ModifierLibelle(uint32_t ANumeroSignature, const std::string& ALibelle) {
  ModifierArticle(*this->BaseXiKC()->XiSignature(), ANumeroSignature, true,
                  [&](TypeSignatureCP& s) { s.Libelle = ALibelle; });
}

template <class I>
void TServiceSignatureDe<I>::ModifierLogo(uint32_t ANumeroSignature, const TByteDynArray& ALogo) {
  ModifierArticle(*this->BaseXiKC()->XiSignature(), ANumeroSignature, true,
                  [&](TypeSignatureCP& s) { s.Logo.assign(ALogo.begin(), ALogo.end()); });
}

template <class I>
void TServiceSignatureDe<I>::_Supprimer(uint32_t ANumeroSignature) {
  TXiSignature* signatures = this->BaseXiKC()->XiSignature();
  // The check precedes the deletion, and both run in whatever transaction the caller has open.
  // TServiceSignature::Supprimer is this same method under its public name.
  TServiceBase::VerifierSuppressionArticle(*signatures, ANumeroSignature);
  signatures->SupprimerArticle(ANumeroSignature);
}

// Instantiated here for the same reason as the header services: the bodies are not visible to
// other source files.
template class TServiceSignatureDe<IServiceSignatureCP>;
template class TServiceSignatureDe<IServiceSignature>;

void TServiceSignatureCP::DeclarerService() {
  DeclarerServiceMetier<IServiceSignatureCP>([this](IInfoServiceInvocable& info) { DecrireCommun(info); },
                                             kTypesDeClientServicesCommuns);
}

void TServiceSignature::DeclarerService() {
  DeclarerServiceMetier<IServiceSignature>([this](IInfoServiceInvocable& info) {
    DecrireCommun(info);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroSignature", BaseXiKC()->XiSignature());
  });
}

}  // namespace kc
