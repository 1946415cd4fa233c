// The services of mail and SMS templates.
#include "services/ServicesModelesMessages.h"

#include "model/AccesseursServices.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/MessagesEnvoyes.h"
#include "model/services/AbsenceEleve_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The stored ordinal of an enumeration value, refused outside its type.
template <class E>
int32_t Ordinal(E valeur) {
  // The value goes through its unsigned cardinal before it becomes the signed 32-bit integer that
  // the record fields hold.
  return CardinalEnInteger(EnumereEnCardinal(valeur));
}

// This product alone.
TypeProduitsMessage ProduitsDuProduit() { return TypeProduitsMessage{PNV_KC}; }

}  // namespace

// --- mail templates

template <class I>
void TServiceMailTypeDe<I>::DecrireCommun(IInfoServiceInvocable& info) {
  // Only the operations both mail interfaces share are described here; TServiceMailType adds its
  // own in DeclarerService. Operations and parameters are named by strings the compiler does not
  // check, so renaming one in the interface means changing it here too.
  for (const char* o : {"ModifierLibelle", "ModifierObjet", "ModifierTexte", "Supprimer"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroMailType", this->BaseXiKC()->XiMailType());
}

template <class I>
Intf<IResultat> TServiceMailTypeDe<I>::ModifierLibelle(uint32_t ANumeroMailType, const std::string& ALibelle) {
  // The true asks for the table's check before the change. The lambda touches one field, so the
  // rest of the record stays as stored.
  ModifierArticle(*this->BaseXiKC()->XiMailType(), ANumeroMailType, true,
                  [&](TypeMailTypeCP& m) { m.Libelle = ALibelle; });
  // The operations on a single template hand back a null result; of the services here, only the
  // array operation builds an IResultat.
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceMailTypeDe<I>::ModifierObjet(uint32_t ANumeroMailType, const std::string& AObjet) {
  ModifierArticle(*this->BaseXiKC()->XiMailType(), ANumeroMailType, true, [&](TypeMailTypeCP& m) { m.Objet = AObjet; });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceMailTypeDe<I>::ModifierTexte(uint32_t ANumeroMailType, const std::string& ATexte) {
  ModifierArticle(*this->BaseXiKC()->XiMailType(), ANumeroMailType, true, [&](TypeMailTypeCP& m) { m.Texte = ATexte; });
  return nullptr;
}

// Unlike the SMS deletion, this one has no hook for clearing references and opens no transaction:
// the check and the deletion are its only two steps.
template <class I>
Intf<IResultat> TServiceMailTypeDe<I>::Supprimer(uint32_t ANumeroMailType) {
  TXiMailType* modeles = this->BaseXiKC()->XiMailType();
  // Must come before the deletion, so that a refused template is still in the table.
  TServiceBase::VerifierSuppressionArticle(*modeles, ANumeroMailType);
  modeles->SupprimerArticle(ANumeroMailType);
  return nullptr;
}

// The bodies of the template members live in this .cpp, so each interface that uses them has to be
// instantiated here; a service over another interface would not link without its own line.
template class TServiceMailTypeDe<IServiceMailTypeCP>;
template class TServiceMailTypeDe<IServiceMailType>;

// The common service is registered for the client types of kTypesDeClientServicesCommuns, while
// TServiceMailType names no client types and takes the default of DeclarerServiceMetier.
void TServiceMailTypeCP::DeclarerService() {
  DeclarerServiceMetier<IServiceMailTypeCP>([this](IInfoServiceInvocable& info) { DecrireCommun(info); },
                                            kTypesDeClientServicesCommuns);
}

void TServiceMailType::DeclarerService() {
  DeclarerServiceMetier<IServiceMailType>([this](IInfoServiceInvocable& info) {
    DecrireCommun(info);
    TXiMailType* modeles = BaseXiKC()->XiMailType();
    DefinirSerialisateurNumeroArticle(info, "Modifier", "ANumeroMailType", modeles);
    // For a creation the article number is the output parameter, hence ANumeroCree and not
    // ANumeroMailType.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", modeles);
  });
}

namespace {

// Shared by Creer and Modifier, so that both store a template in the same way. Ident is left
// alone: each caller deals with it. Both callers pass a local record, so a value refused halfway
// through leaves the table untouched.
void RemplirMailType(TypeMailTypeCP& m, TypeOrigineCreationMailType origine, TypeCategorieModeleMail categorie,
                     const std::string& libelle, const std::string& objet, const std::string& texte,
                     TypeOptionsVisibiliteMessage visibilite) {
  m._OrigineCreation = Ordinal(origine);
  m._Categorie = CardinalEnInteger(CategorieModeleMailEnCardinal(categorie));
  m.Libelle = libelle;
  m.Objet = objet;
  m.Texte = texte;
  m.ProduitsUtilisateurs = ProduitsDuProduit();
  m._OptionsVisibilite = TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(visibilite);
}

}  // namespace

Intf<IResultat> TServiceMailType::Creer(TypeOrigineCreationMailType AOrigineCreation,
                                        TypeCategorieModeleMail ACategorie, const std::string& ALibelle,
                                        const std::string& AObjet, const std::string& ATexte,
                                        TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) {
  // Cleared first, so that the caller reads 0 and not a stale number if a later step raises.
  ANumeroCree = 0;
  TXiMailType* modeles = BaseXiKC()->XiMailType();
  TypeMailTypeCP m;
  // Has to precede RemplirMailType: done afterwards, the initialisation could overwrite the values
  // just given.
  modeles->InitialiserArticle(m);
  RemplirMailType(m, AOrigineCreation, ACategorie, ALibelle, AObjet, ATexte, AOptionsVisibilite);
  // The references of the record are checked once it is complete and before it is inserted.
  modeles->VerifierReferencements(&m);
  ANumeroCree = modeles->Creer(m);
  return nullptr;
}

Intf<IResultat> TServiceMailType::Modifier(uint32_t ANumeroMailType, TypeOrigineCreationMailType AOrigineCreation,
                                           TypeCategorieModeleMail ACategorie, const std::string& ALibelle,
                                           const std::string& AObjet, const std::string& ATexte,
                                           TypeOptionsVisibiliteMessage AOptionsVisibilite) {
  // The new record is built before ModifierArticle is called, so a kind or category outside its
  // type raises before the stored template is reached.
  TypeMailTypeCP nouveau;
  RemplirMailType(nouveau, AOrigineCreation, ACategorie, ALibelle, AObjet, ATexte, AOptionsVisibilite);
  ModifierArticle(*BaseXiKC()->XiMailType(), ANumeroMailType, true, [&](TypeMailTypeCP& m) {
    // The whole record is replaced on the next line, so the stored Ident is copied over first;
    // otherwise the template would lose its own. A field added to the record later must be set in
    // RemplirMailType or carried over here in the same way, or each change would reset it.
    nouveau.Ident = m.Ident;
    m = nouveau;
  });
  return nullptr;
}

// --- SMS templates

template <class I>
void TServiceSMSTypeDe<I>::DecrireCommun(IInfoServiceInvocable& info) {
  TXiSMSType* modeles = this->BaseXiKC()->XiSMSType();
  for (const char* o :
       {"ModifierLibelle", "ModifierOrigineCreation", "ModifierTexte", "ModifierProposeParDefaut", "Supprimer"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroSMSType", modeles);
  // The path leads to the elements of the array: here each element is a template number, not a
  // single parameter.
  DefinirSerialisateurNumeroArticle(info, "ModifierProposeParDefautTableau", "ATableauSMSTypes.Elements", modeles);
}

template <class I>
Intf<IResultat> TServiceSMSTypeDe<I>::ModifierLibelle(uint32_t ANumeroSMSType, const std::string& ALibelle) {
  ModifierArticle(*this->BaseXiKC()->XiSMSType(), ANumeroSMSType, true, [&](TypeSMSTypeCP& m) { m.Libelle = ALibelle; });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceSMSTypeDe<I>::ModifierOrigineCreation(uint32_t ANumeroSMSType, int32_t A_OrigineCreation) {
  // The upper bound is the last origin of the enumeration; an origin added after it would be
  // refused until this line names the new last one.
  constexpr int32_t dernier = static_cast<int32_t>(TypeOrigineCreationSMSType::OCSMST_Expl_MotDePasse);
  // The origin arrives as a plain integer, not as the enumeration, so Ordinal cannot be used and
  // the range is tested by hand. Both ends are accepted: 0 and dernier pass, -1 and dernier + 1
  // raise.
  if (A_OrigineCreation < 0 || A_OrigineCreation > dernier) throw ERangeError();
  ModifierArticle(*this->BaseXiKC()->XiSMSType(), ANumeroSMSType, true,
                  [&](TypeSMSTypeCP& m) { m._OrigineCreation = A_OrigineCreation; });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceSMSTypeDe<I>::ModifierTexte(uint32_t ANumeroSMSType, const std::string& ATexte) {
  // The false skips the table's check for this operation alone. Modifier also replaces the text
  // but passes true, so a change of the whole template stays checked.
  ModifierArticle(*this->BaseXiKC()->XiSMSType(), ANumeroSMSType, false, [&](TypeSMSTypeCP& m) { m.Texte = ATexte; });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceSMSTypeDe<I>::ModifierProposeParDefaut(uint32_t ANumeroSMSType, bool AProposeParDefaut) {
  ModifierArticle(*this->BaseXiKC()->XiSMSType(), ANumeroSMSType, true,
                  [&](TypeSMSTypeCP& m) { m.ProposeParDefaut = AProposeParDefaut; });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceSMSTypeDe<I>::ModifierProposeParDefautTableau(std::span<const uint32_t> ATableauSMSTypes,
                                                                      bool AProposeParDefaut,
                                                                      TypeOptionOperationTableau AOption) {
  // Each element goes through the single operation, and so through the same check; AOption decides
  // what a failing element does to the others.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiSMSType(),
                                  ATableauSMSTypes, AOption,
                                  [&](uint32_t n) { ModifierProposeParDefaut(n, AProposeParDefaut); });
}

template <class I>
Intf<IResultat> TServiceSMSTypeDe<I>::Supprimer(uint32_t ANumeroSMSType) {
  TXiSMSType* modeles = this->BaseXiKC()->XiSMSType();
  // The hook may write to other tables, so the three steps share one transaction: if the deletion
  // fails, the references already cleared come back.
  this->ExecuterEnTransaction([&] {
    // Checked before the hook, so that a template that may not be deleted keeps its references.
    TServiceBase::VerifierSuppressionArticle(*modeles, ANumeroSMSType);
    // References are cleared while the template still exists; for TServiceSMSTypeCP the hook does
    // nothing.
    AvantSuppression(ANumeroSMSType);
    modeles->SupprimerArticle(ANumeroSMSType);
  });
  return nullptr;
}

template class TServiceSMSTypeDe<IServiceSMSTypeCP>;
template class TServiceSMSTypeDe<IServiceSMSType>;

void TServiceSMSTypeCP::DeclarerService() {
  DeclarerServiceMetier<IServiceSMSTypeCP>([this](IInfoServiceInvocable& info) { DecrireCommun(info); },
                                           kTypesDeClientServicesCommuns);
}

void TServiceSMSType::DeclarerService() {
  DeclarerServiceMetier<IServiceSMSType>([this](IInfoServiceInvocable& info) {
    DecrireCommun(info);
    TXiSMSType* modeles = BaseXiKC()->XiSMSType();
    // These operations exist only in the product's interface, so DecrireCommun cannot describe
    // them for both.
    for (const char* o : {"Modifier", "ModifierGenreDestinataire", "ModifierCategorie"})
      DefinirSerialisateurNumeroArticle(info, o, "ANumeroSMSType", modeles);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", modeles);
  });
}

namespace {

// The SMS counterpart of RemplirMailType. It does not set ProposeParDefaut: Modifier sets it
// itself, and Creer, which has no such parameter, keeps the value of the initialised record.
void RemplirSMSType(TypeSMSTypeCP& m, TypeOrigineCreationSMSType origine, TypeGenreIndividu genre,
                    TypeCategorieMessage categorie, const std::string& libelle, const std::string& texte,
                    TypeOptionsVisibiliteMessage visibilite) {
  m._OrigineCreation = Ordinal(origine);
  m._GenreDestinataire = CardinalEnInteger(GenreIndividuEnCardinal(genre));
  m._Categorie = CardinalEnInteger(CategorieMessageEnCardinal(categorie));
  m.Libelle = libelle;
  m.Texte = texte;
  m.ProduitsUtilisateurs = ProduitsDuProduit();
  m._OptionsVisibilite = TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(visibilite);
}

}  // namespace

Intf<IResultat> TServiceSMSType::Creer(TypeOrigineCreationSMSType AOrigineCreation,
                                       TypeGenreIndividu AGenreDestinataire, TypeCategorieMessage ACategorie,
                                       const std::string& ALibelle, const std::string& ATexte,
                                       TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiSMSType* modeles = BaseXiKC()->XiSMSType();
  TypeSMSTypeCP m;
  modeles->InitialiserArticle(m);
  RemplirSMSType(m, AOrigineCreation, AGenreDestinataire, ACategorie, ALibelle, ATexte, AOptionsVisibilite);
  modeles->VerifierReferencements(&m);
  ANumeroCree = modeles->Creer(m);
  return nullptr;
}

Intf<IResultat> TServiceSMSType::Modifier(uint32_t ANumeroSMSType, TypeOrigineCreationSMSType AOrigineCreation,
                                          TypeGenreIndividu AGenreDestinataire, TypeCategorieMessage ACategorie,
                                          const std::string& ALibelle, const std::string& ATexte,
                                          bool AProposeParDefaut, TypeOptionsVisibiliteMessage AOptionsVisibilite) {
  TypeSMSTypeCP nouveau;
  RemplirSMSType(nouveau, AOrigineCreation, AGenreDestinataire, ACategorie, ALibelle, ATexte, AOptionsVisibilite);
  // Set apart from RemplirSMSType; without this line a change would reset the flag to the default
  // of a new record.
  nouveau.ProposeParDefaut = AProposeParDefaut;
  ModifierArticle(*BaseXiKC()->XiSMSType(), ANumeroSMSType, true, [&](TypeSMSTypeCP& m) {
    // As for mail templates, the stored Ident must survive the replacement of the whole record.
    nouveau.Ident = m.Ident;
    m = nouveau;
  });
  return nullptr;
}

Intf<IResultat> TServiceSMSType::ModifierGenreDestinataire(uint32_t ANumeroSMSType,
                                                           TypeGenreIndividu AGenreDestinataire) {
  // Converted outside the lambda, so a value outside its type raises before the table is asked for
  // the template.
  const int32_t genre = CardinalEnInteger(GenreIndividuEnCardinal(AGenreDestinataire));
  ModifierArticle(*BaseXiKC()->XiSMSType(), ANumeroSMSType, true,
                  [&](TypeSMSTypeCP& m) { m._GenreDestinataire = genre; });
  return nullptr;
}

Intf<IResultat> TServiceSMSType::ModifierCategorie(uint32_t ANumeroSMSType, TypeCategorieMessage ACategorie) {
  const int32_t categorie = CardinalEnInteger(CategorieMessageEnCardinal(ACategorie));
  ModifierArticle(*BaseXiKC()->XiSMSType(), ANumeroSMSType, true, [&](TypeSMSTypeCP& m) { m._Categorie = categorie; });
  return nullptr;
}

// Runs inside the transaction opened by Supprimer. The changes go through the services of the sent
// SMS and of the absences, not straight to their tables, and a service is looked up only when
// there is something to clear.
void TServiceSMSType::AvantSuppression(uint32_t ANumeroSMSType) {
  TBaseXiKC* b = BaseXiKC();
  const std::vector<uint32_t> sms = b->XiSMSEnvoye()->GetSMSParSMSType(ANumeroSMSType);
  // The 0 means no template: the sent SMS stay, without their link to it.
  if (!sms.empty())
    ServiceDeBaseRequis<IServiceSMSEnvoye>(b, "IServiceSMSEnvoye")->ModifierSMSTypeTableau(sms, 0, OOT_ContinuerSiErreur);
  TXiAbsenceEleve* absences = b->XiAbsenceEleve();
  // An absence can name a template twice, for the SMS to the student and for the one to the
  // guardian, so there are two lists. With absences 5 and 8 in the first and 8 in the second, the
  // calls below receive {5, 8} and then {8}, and absence 8 has both links cleared.
  const std::vector<uint32_t> deLEleve = absences->GetAbsencesParSMSTypeEleve(ANumeroSMSType);
  const std::vector<uint32_t> duResponsable = absences->GetAbsencesParSMSTypeResponsable(ANumeroSMSType);
  if (deLEleve.empty() && duResponsable.empty()) return;
  Intf<IServiceAbsenceEleve> service = ServiceDeBaseRequis<IServiceAbsenceEleve>(b, "IServiceAbsenceEleve");
  if (!deLEleve.empty()) service->ModifierSMSTypeEleveTableau(deLEleve, 0, OOT_ContinuerSiErreur);
  if (!duResponsable.empty()) service->ModifierSMSTypeResponsableTableau(duResponsable, 0, OOT_ContinuerSiErreur);
}

}  // namespace kc
