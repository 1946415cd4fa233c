// The student service.
#include "services/ServiceEleve.h"

#include <map>
#include <string>

#include "model/Absences.h"
#include "model/AccesseursServices.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/GenreFamilles.h"
#include "model/HistoriqueNotes.h"
#include "model/LiensNotation.h"
#include "model/MessagesEnvoyes.h"
#include "model/Oraux.h"
#include "model/Personnels.h"
#include "model/Responsables.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/Oral_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/RelationsCours.h"
#include "model/RequetesEleves.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "clientserver/orders/AppelExterieur.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// An empty identifier, set (a value never set does not unscramble).
TypeLoginChiffre LoginVide() {
  TypeLoginChiffre vide;
  vide.SetValeurEnClair("");
  return vide;
}

}  // namespace

// --- registration

void TServiceEleve::DeclarerService() {
  DeclarerServiceMetier<IServiceEleve>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    // Held through the common base type, so that tables of different records fit in one map.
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
    // A parameter is recognised by its name alone, whatever the method, so one name must designate
    // the same table throughout the interface. A new parameter carrying a record number needs an
    // entry in the map, or it gets no article serialiser here.
    for (int32_t m = 3; m < info.GetNombreMethodes(); ++m) {
      TInfoMethodeServiceInvocable* methode = info.GetInfoMethodeDIndice(m);
      for (int32_t k = 0; k < methode->GetNombreParametres(); ++k) {
        const std::string nom = methode->GetIEmeInfoParametre(k)->FNom;
        // The one name whose table depends on the method: InsererDansLaRessource gives back the
        // number of a relation, the other methods that of a student. It is therefore kept out of
        // the map.
        if (nom == "ANumeroCree") {
          DefinirSerialisateurNumeroArticle(info, methode->FNom, nom,
                                            methode->FNom == "InsererDansLaRessource" ? relations : eleves);
          continue;
        }
        // Both spellings are tried because the map does not tell the loop whether a parameter is a
        // single number or an array: ANumeroLieu matches as it is, ATableauEleves only as
        // ATableauEleves.Elements. A name found under neither is left alone.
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
  // The refusal is raised, not returned, so callers can go on to the next line knowing that the
  // right is held.
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// A new helper for each call, tied to the student kind of connection. It asks rights through this
// service's PossedeDroit; the lambda holds this, so the helper must not outlive the service.
TIdentitesPersonnes TServiceEleve::Identites() {
  return TIdentitesPersonnes(BaseXiKC(), TypeGenreConnexion::GConnex_Eleve,
                             [this](TypeDroitPersonne d) { return PossedeDroit(d); });
}

// The common path of the plain field setters: right, then a change applied to the record by
// ModifierArticle. The right comes first, so a caller without it gets that refusal whatever
// student number was passed. The setter supplies only the assignment, and nothing is returned: a
// failure can only come as an exception.
template <class F>
void TServiceEleve::ModifierEleve(uint32_t ANumeroEleve, F&& changer) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  ModifierArticle(*BaseXiKC()->XiEleve(), ANumeroEleve, false, std::forward<F>(changer));
}

// For setters that avoid a useless write. The field is compared with the new value, and the record
// is written only if they differ. Null comes back in both cases, so the caller cannot tell a
// change from an unchanged value. The right is asked even when nothing changes.
template <class V, class F>
Intf<IResultat> TServiceEleve::ModifierSiChange(uint32_t ANumeroEleve, const V& AValeur, F&& champ) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  if (champ(e) == AValeur) return nullptr;
  // champ must return a reference into e: the same lambda serves to read the old value and to
  // store the new one.
  champ(e) = AValeur;
  eleves->Modifier(ANumeroEleve, e);
  return nullptr;
}

// For fields that hold the number of a record in another table. The table is passed through its
// base type, so places, countries, provinces and admission modes share this path.
template <class F>
void TServiceEleve::ModifierReference(uint32_t ANumeroEleve, TXiClientServeur_* table, uint32_t ANumero, F&& champ) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) {
    // Checked inside the change, thus after the right has been asked and before the field is
    // assigned: a refused number never reaches the record.
    table->VerifierArticleExiste(ANumero, true);
    champ(e) = ANumero;
  });
}

// Runs a single-student operation over an array. The operations given to it are the public
// setters, or the identity helper for generated passwords, so each student goes through the same
// checks as in a single call. It suits operations that signal failure by an exception; one that
// returns its refusal needs ExecuterOperationTableauResultats, as in ModifierReceptionSMSTableau.
template <class F>
Intf<IResultat> TServiceEleve::PourChaqueEleve(std::span<const uint32_t> ATableauEleves,
                                               TypeOptionOperationTableau AOption, F&& operation) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiEleve(), ATableauEleves,
                                  AOption, std::forward<F>(operation));
}

// --- creation

void TServiceEleve::Creer(const std::string& ANom, const std::string& APrenom, TDateTime ADate, bool ASexe,
                          uint32_t& ANumeroCree) {
  // Zero until the transaction has ended: the number is kept in a local meanwhile, so a failure,
  // even in the creation of the identity, never hands out the number of a student that was not
  // kept.
  ANumeroCree = 0;
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    ExigerDroit(TypeDroitPersonne::CreerEleve);
    TXiEleve* eleves = BaseXiKC()->XiEleve();
    TypeEleve e;
    // Defaults first, then the four values received; the other way round the initialiser could
    // overwrite them.
    eleves->InitialiserArticle(e);
    e.Nom = ANom;
    e.Prenom = APrenom;
    e.InfoNaissance.Date = ADate;
    e.InfoNaissance.Sexe = ASexe;
    cree = eleves->Creer(e);
    // The identity needs the student's number, hence its place after the creation. Both are in the
    // same transaction, so that a failure here does not leave a student without an initial
    // identity.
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
  // The civility number is the same for the whole array; only the student varies from one call to
  // the next, as in the other array setters below.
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

// A national number belongs to one student at most. A number held by another is refused through
// the returned result, not by an exception, so the caller must look at what comes back; null means
// stored or already equal.
Intf<IResultat> TServiceEleve::ModifierNumeroNational(uint32_t ANumeroEleve, const std::string& ANumeroNational) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  if (e.NumeroNational == ANumeroNational) return nullptr;
  // An empty number is not looked up, so that several students may be without one. For a filled
  // one, any holder other than this student stops the change: if student 12 has the number, giving
  // it to student 7 returns the refusal and leaves 7 as it was.
  if (!ANumeroNational.empty())
    for (uint32_t autre : eleves->FIndexNumeroNational->ListeNumerosDe(&TypeEleve::NumeroNational, ANumeroNational))
      if (autre != ANumeroEleve) return NouveauResultat<TResultatBaseModificationElementImpossible>();
  eleves->LireArticleExistant(ANumeroEleve, e);
  e.NumeroNational = ANumeroNational;
  eleves->Modifier(ANumeroEleve, e);
  return nullptr;
}

Intf<IResultat> TServiceEleve::ModifierNumeroSecuriteS(uint32_t ANumeroEleve, const std::string& ANumeroSecuriteS) {
  // The auto& return type matters here: with a plain auto the lambda would return a copy of the
  // string, and the assignment in ModifierSiChange would go to that copy without any compile
  // error.
  return ModifierSiChange(ANumeroEleve, ANumeroSecuriteS, [](TypeEleve& e) -> auto& { return e.NumeroSecuriteS; });
}

Intf<IResultat> TServiceEleve::ModifierCleSecuriteS(uint32_t ANumeroEleve, const std::string& ACleSecuriteS) {
  return ModifierSiChange(ANumeroEleve, ACleSecuriteS, [](TypeEleve& e) -> auto& { return e.CleSecuriteS; });
}

Intf<IResultat> TServiceEleve::ModifierCommentaire(uint32_t ANumeroEleve, const std::string& ACommentaire) {
  return ModifierSiChange(ANumeroEleve, ACommentaire, [](TypeEleve& e) -> auto& { return e.Commentaire; });
}

Intf<IResultat> TServiceEleve::ModifierCotisation(uint32_t ANumeroEleve, TypeCotisation ACotisation) {
  // The same path serves a value that is not text: ModifierSiChange asks only that the field can
  // be compared with the value and assigned from it.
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

// The place of birth. The town of the address uses the same table of places but another field,
// written by ModifierVille.
void TServiceEleve::ModifierLieu(uint32_t ANumeroEleve, uint32_t ANumeroLieu) {
  ModifierReference(ANumeroEleve, BaseXiKC()->XiLieu(), ANumeroLieu,
                    [](TypeEleve& e) -> auto& { return e.InfoNaissance.NumeroLieu; });
}

Intf<IResultat> TServiceEleve::ModifierLieuTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroLieu,
                                                   TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierLieu(n, ANumeroLieu); });
}

// Despite its name this writes the nationality, kept as a number of the country table. The country
// of the address is written by ModifierPaysAdresse.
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

// The cursus, the repeat flag and the admission mode sit in InfoAnnee, apart from the birth data
// and the address.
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
  // Going through the single setter means that the admission mode is checked again for each
  // student, and that each one's right is asked too.
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierModaliteAdmission(n, ANumeroModalite); });
}

void TServiceEleve::ModifierEmail(uint32_t ANumeroEleve, const std::string& AEmail) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Email = AEmail; });
}

// The four address lines are separate fields with a setter each: changing one leaves the three
// others as they were.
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

// Ville holds a number of the table of places, not a text, so the town must exist there first; the
// postal code is a free text set on its own.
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

// The number and its country prefix are two fields of Portable, set by two calls.
// ModifierReceptionSMS looks only at the number.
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

// The owner is a number of the user-copy table, the one DeclarerService binds to this parameter
// name, and not that of a student or a resource.
void TServiceEleve::ModifierProprio(uint32_t ANumeroEleve, uint32_t ANumeroCopieUtilisateur) {
  ModifierEleve(ANumeroEleve, [&](TypeEleve& e) { e.Proprietaire = ANumeroCopieUtilisateur; });
}

Intf<IResultat> TServiceEleve::ModifierProprioTableau(std::span<const uint32_t> ATableauEleves,
                                                      uint32_t ANumeroCopieUtilisateur,
                                                      TypeOptionOperationTableau AOption) {
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

// Switching SMS reception on needs a mobile number; switching it off does not. As with the
// national number, the refusal is returned and not raised.
Intf<IResultat> TServiceEleve::ModifierReceptionSMS(uint32_t ANumeroEleve, bool AAvecReceptionSMS) {
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TXiEleve* eleves = BaseXiKC()->XiEleve();
  TypeEleve e;
  eleves->LireArticleExistant(ANumeroEleve, e);
  // Compared before the number is examined, so asking for the state already stored returns null in
  // every case and writes nothing.
  if (e.AvecReceptionSMS == AAvecReceptionSMS) return nullptr;
  if (AAvecReceptionSMS && e.Telephone.Portable.Numero.empty())
    return NouveauResultat<TResultatBaseSMSimpossibleEtudiantSansNoTelephone>();
  e.AvecReceptionSMS = AAvecReceptionSMS;
  eleves->Modifier(ANumeroEleve, e);
  return nullptr;
}

Intf<IResultat> TServiceEleve::ModifierReceptionSMSTableau(std::span<const uint32_t> ATableauEleves,
                                                           bool AAvecReceptionSMS, TypeOptionOperationTableau AOption) {
  // The variant for operations that return a result is needed here: the missing mobile number
  // comes back as a value, and PourChaqueEleve would take no notice of it.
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
  // The order decides which refusal the caller gets: first the right, then the modification of
  // this student, then the photo, which must be a record of the external-file table.
  // ModifierArticle is called directly because the right has already been asked.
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
  // As in ModifierDestinataireEnvoiInfo, the student is read before the right is asked, so an
  // unknown number is reported as such even to a caller without the right.
  eleves->LireArticleExistant(ANumeroEleve, e);
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  if (!AIdentifiant.empty()) {
    // The lookup gives the student who holds the identifier, or 0 when it is free. Held by this
    // student, there is nothing to write; held by another, the change is raised as impossible,
    // unlike the returned refusal of ModifierNumeroNational. An empty identifier skips the lookup,
    // so many students can have none.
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
  // No right is asked at this level, in contrast to the field setters: the helper has received
  // PossedeDroit from Identites(). The same holds for the password and the CAS identifier below.
  Identites().ModifierIdentifiantConnexion(ANumeroEleve, AIdentifiant);
}

void TServiceEleve::ModifierMotDePasse(uint32_t ANumeroEleve, const TypeMotDePasseChiffre& AMotDePasse,
                                       bool AMasquerMDP) {
  Identites().ModifierMotDePasse(ANumeroEleve, AMotDePasse, AMasquerMDP);
}

Intf<IResultat> TServiceEleve::ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauEleves,
                                                           const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP,
                                                           TypeOptionOperationTableau AOption) {
  // Every student of the array receives the same password and the same masking choice. For a
  // password generated student by student, see GenererAutomatiquementMotDePasseTableau.
  return PourChaqueEleve(ATableauEleves, AOption, [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse, AMasquerMDP); });
}

Intf<IResultat> TServiceEleve::GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau,
                                                                       int32_t ANbCaracteres,
                                                                       TypeOptionOperationTableau AOption) {
  // The generation runs once per student, with the length requested; the passwords are not
  // returned to the caller by this method.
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

// --- deletion

void TServiceEleve::Supprimer(uint32_t ANumeroEleve) {
  TBaseXiKC* b = BaseXiKC();
  // What refers to the student is removed first and the student's record last, because the steps
  // find their records by his number. All of it is one transaction: an exception at any step gives
  // back what the earlier steps removed.
  ExecuterEnTransaction([&] {
    ExigerDroit(TypeDroitPersonne::SupprimerEleve);
    // Checked before anything is detached, so that an unknown number fails here and not halfway
    // through the steps.
    b->XiEleve()->VerifierArticleExiste(ANumeroEleve);
    // The student leaves his resources through the service's own method and not by a direct
    // deletion of the relations, so that this removal follows the same path as an ordinary one.
    for (uint32_t r : b->XiRelationRessourceEleve()->GetToutesRessourcesDeEleve(ANumeroEleve))
      RetirerEleveDeRessource(ANumeroEleve, r, OOT_AnnulerSiErreur, false, true);
    // Called without first looking for families, unlike the services further down: the base must
    // offer the family service even to delete a student who has none.
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Eleves, ANumeroEleve, OOT_AnnulerSiErreur);
    // The kind goes with the number, since the identities of other kinds of people are numbered by
    // their own tables and could carry the same value.
    const std::vector<uint32_t> identites =
        b->XiAuthentifiant()->GetAuthentifiantsIndividu(ANumeroEleve, TypeGenreConnexion::GConnex_Eleve);
    if (!identites.empty()) {
      Intf<IServiceAuthentifiant> s = ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant");
      for (uint32_t a : identites) s->Supprimer(a);
    }
    // The letter and SMS services are called only when something names the
    // student.
    constexpr TypeGenreIndividu etudiant = TypeGenreIndividu::GI_Etudiant;
    // A student can be the subject of a letter or its recipient. Either one is enough for the
    // call, and a single call covers both roles: a student who is only the subject of one letter
    // still triggers it.
    TXiLettreEnvoyee* lettres = b->XiLettreEnvoyee();
    if (!lettres->GetLettresDeLaCible(ANumeroEleve, etudiant).empty() ||
        !lettres->GetLettresDuDestinataire(ANumeroEleve, etudiant).empty())
      ServiceDeBaseRequis<IServiceLettreEnvoyee>(b, "IServiceLettreEnvoyee")
          ->GererSuppressionCibleOuDestinataire(etudiant, ANumeroEleve);
    // The same two roles as for the letters, in the table of sent SMS and with its own service.
    TXiSMSEnvoye* sms = b->XiSMSEnvoye();
    if (!sms->GetSMSDeLaCible(ANumeroEleve, etudiant).empty() ||
        !sms->GetSMSDuDestinataire(ANumeroEleve, etudiant).empty())
      ServiceDeBaseRequis<IServiceSMSEnvoye>(b, "IServiceSMSEnvoye")
          ->GererSuppressionCibleOuDestinataire(etudiant, ANumeroEleve);
    // The numbers are collected first and handed over as one batch. With none, the absence service
    // is not even looked up, so a base without it can still delete a student who has no absences.
    // The steps below that test for emptiness follow the same rule.
    const std::vector<uint32_t> absences = b->XiAbsenceEleve()->GetAbsencesEleve(ANumeroEleve);
    if (!absences.empty())
      ServiceDeBaseRequis<IServiceAbsenceEleve>(b, "IServiceAbsenceEleve")->SupprimerTableau(absences, OOT_AnnulerSiErreur);
    // These are the numbers of the links between the student and the people responsible for him,
    // not the numbers of those people.
    const std::vector<uint32_t> responsables = b->XiRelationEleveResponsable()->GetRelationsDeEleve(ANumeroEleve);
    if (!responsables.empty())
      ServiceDeBaseRequis<IServiceRelationEleveResponsable>(b, "IServiceRelationEleveResponsable")
          ->SupprimerTableau(responsables, OOT_AnnulerSiErreur);
    // The query and the service name the student kind by two different types, kGenreEtudiant and
    // GI_Etudiant; both must designate students.
    if (b->RequetesPhoto()->AUnePhoto(ANumeroEleve, TRequetesPhoto::kGenreEtudiant))
      ServiceDeBaseRequis<IServicePhoto>(b, "IServicePhoto")->SupprimerPhotoIndividu(ANumeroEleve, etudiant);
    const std::vector<uint32_t> notes = b->XiNoteDEleve()->GetNotesDeLEleve(ANumeroEleve);
    // The marks are deleted one at a time through their service, which is obtained once before the
    // loop.
    if (!notes.empty()) {
      Intf<IServiceNoteDEleve> s = ServiceDeBaseRequis<IServiceNoteDEleve>(b, "IServiceNoteDEleve");
      for (uint32_t n : notes) s->Supprimer(n);
    }
    const std::vector<uint32_t> appreciations = b->XiAppreciation()->GetAppreciationsDeEleve(ANumeroEleve);
    if (!appreciations.empty())
      ServiceDeBaseRequis<IServiceAppreciation>(b, "IServiceAppreciation")
          ->SupprimerTableau(appreciations, OOT_AnnulerSiErreur);
    // The two link tables of the marking are emptied directly, with no service in between, and
    // need no test: an empty list makes no turn of the loop.
    for (uint32_t n : b->XiRelationEleveServiceNotation()->GetRelationsDeEleve(ANumeroEleve))
      b->XiRelationEleveServiceNotation()->SupprimerArticle(n);
    for (uint32_t n : b->XiRelationEleveRessourcePeriodeNotation()->GetRelationsDeEleve(ANumeroEleve))
      b->XiRelationEleveRessourcePeriodeNotation()->SupprimerArticle(n);
    // The oral service takes the student's number and finds the relations itself; the list is read
    // here only to know whether the call is needed.
    if (!b->XiRelationOralEleve()->GetRelationsDeEleve(ANumeroEleve).empty())
      ServiceDeBaseRequis<IServiceOral>(b, "IServiceOral")->SupprimerRelationOralEleve(ANumeroEleve);
    TXiRelationHistoriqueRessourceEleve* historiques = b->XiRelationHistoriqueRessourceEleve();
    // The kind TH_Eleve is part of the query, so that only the relations of current students are
    // taken for this number, not those recorded under another kind.
    for (uint32_t h : historiques->GetRelationsDeEleve(ANumeroEleve, TypeGenreTableHistorique::TH_Eleve)) {
      // The averages hang from the history relation, not from the student, so they must go while
      // the number of the relation is still valid; the relation follows just after.
      const std::vector<uint32_t> moyennes = b->XiMoyenneHistorique()->GetMoyennesDeRelation(h);
      if (!moyennes.empty())
        ServiceDeBaseRequis<IServiceMoyenneHistorique>(b, "IServiceMoyenneHistorique")
            ->Supprimer(moyennes, OOT_AnnulerSiErreur);
      historiques->SupprimerArticle(h);
    }
    // Last, once the records that name the student have been dealt with.
    b->XiEleve()->SupprimerArticle(ANumeroEleve);
  });
}

Intf<IResultat> TServiceEleve::SupprimerTableau(std::span<const uint32_t> ATableauEleves,
                                                TypeOptionOperationTableau AOption) {
  // Each student goes through Supprimer, with its right, its checks and its transaction. AOption
  // governs the array as a whole.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiEleve(), ATableauEleves,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

Intf<IResultat> TServiceEleve::SupprimerTous(TypeOptionOperationTableau AOption) {
  // The list of numbers is taken once, before the first deletion, and is not affected by those
  // that follow. It must live until SupprimerTableau returns, since that method receives only a
  // view of it.
  const std::vector<uint32_t> eleves = BaseXiKC()->XiEleve()->GetNumerosArticles();
  return SupprimerTableau(eleves, AOption);
}

// --- history students

void TServiceEleveHistorique::DeclarerService() {
  DeclarerServiceMetier<IServiceEleveHistorique>([this](IInfoServiceInvocable& info) {
    // Only two parameters carry a history student's number, so they are named directly, without
    // the table of names used by TServiceEleve.
    TXiEleveHistorique* eleves = BaseXiKC()->XiEleveHistorique();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", eleves);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosElevesHistoriques.Elements", eleves);
  });
}

void TServiceEleveHistorique::Creer(const std::string& ANom, const std::string& APrenom, TDateTime ADate,
                                    uint32_t& ANumeroCree) {
  // The right is asked only for a call from outside; a call made by another service in the same
  // process passes without it.
  if (AppelExterieur("Creer") && !PossedeDroit(TypeDroitPersonne::CreerEleve))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  TXiEleveHistorique* eleves = BaseXiKC()->XiEleveHistorique();
  TypeEleveHistorique e;
  eleves->InitialiserArticle(e);
  e.Nom = ANom;
  e.Prenom = APrenom;
  e.DateNaissance = ADate;
  // One record and no connection identity, so no transaction is opened here, unlike in
  // TServiceEleve::Creer. ANumeroCree is written only on success: after an exception it keeps the
  // value the caller gave it.
  ANumeroCree = eleves->Creer(e);
}

Intf<IResultat> TServiceEleveHistorique::Supprimer(std::span<const uint32_t> ANumerosElevesHistoriques,
                                                   TypeOptionOperationTableau AOption) {
  if (AppelExterieur("Supprimer") && !PossedeDroit(TypeDroitPersonne::SupprimerEleve))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  TXiEleveHistorique* eleves = BaseXiKC()->XiEleveHistorique();
  // The deletion is written once for the two paths below, which differ only by the enclosing
  // transaction.
  const auto supprimer = [&] {
    return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, eleves, ANumerosElevesHistoriques, AOption,
                                    [&](uint32_t n) {
                                      // An absent number is thus reported as the failure of its
                                      // own entry and not passed on to the deletion.
                                      eleves->VerifierArticleExiste(n);
                                      eleves->SupprimerArticle(n);
                                    });
  };
  // With OOT_AnnulerSiErreur the whole array shares one transaction, so an exception on the third
  // number also gives back the first two. With another option no common transaction is opened, and
  // deletions already made are not undone by a later failure.
  if (AOption != OOT_AnnulerSiErreur) return supprimer();
  Intf<IResultat> r;
  // The result is carried out of the lambda by reference and returned only once the transaction
  // has ended.
  ExecuterEnTransaction([&] { r = supprimer(); });
  return r;
}

}  // namespace kc
