// The subject service.
#include "services/ServiceMatiere.h"

#include <utility>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/Programmes.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesMatieres.h"
#include "model/services/Cursus_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Ressource_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/Matieres.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "platform/Utf16.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The longest code and label that Creer, ModifierCode and ModifierLibelle
// keep.
constexpr size_t kTailleMaxCode = 16;
constexpr size_t kTailleMaxLibelleMatiere = 30;

}  // namespace

// --- registration and rights

void TServiceMatiere::DeclarerService() {
  // Each call ties a number parameter, by operation and parameter name, to the table its numbers
  // belong to. The names are plain strings that the compiler does not check against the interface,
  // so renaming an operation or a parameter means changing it here too.
  DeclarerServiceMetier<IServiceMatiere>([this](IInfoServiceInvocable& info) {
    TXiMatiere* matieres = BaseXiKC()->XiMatiere();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", matieres);
    for (const char* operation :
         {"ModifierChampsImportation", "ModifierCode", "ModifierLibelle", "ModifierNomComplet", "ModifierIdentifiant",
          "ModifierCoeff", "ModifierMaxHeuresJour", "ModifierMaxHeuresHebdo", "ModifierCouleur", "ModifierPublication",
          "ModifierNonImprimable", "ModifierProprio", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroMatiere", matieres);
    // The path ends in ".Elements" because the numbers to serialise are the entries of the array,
    // not the array parameter itself.
    for (const char* operation :
         {"ModifierMHJDuTableau", "ModifierMHHDuTableau", "ModifierCouleurTableau", "ModifierPublicationTableau",
          "ModifierProprioTableau", "EffacerIdentifiantTableau", "SupprimerTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauMatieres.Elements", matieres);
    // The two owner operations carry numbers from two tables: the subject's, registered in the
    // loops above, and the user copy's, registered here against its own table.
    TXiCopieUtilisateur* copies = BaseXiKC()->XiCopieUtilisateur();
    DefinirSerialisateurNumeroArticle(info, "ModifierProprio", "ANumeroCopieUtilisateur", copies);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprioTableau", "ANumeroCopieUtilisateur", copies);
  });
}

// The switch has no default case. A value outside the enumeration falls through to the final
// return and counts as a right not held.
bool TServiceMatiere::PossedeDroit(TypeDroitMatiere ADroit) {
  switch (ADroit) {
    case TypeDroitMatiere::Creer: return PeutCreerMatiere();
    case TypeDroitMatiere::Modifier: return PeutModifierMatiere();
    case TypeDroitMatiere::Supprimer: return PeutSupprimerMatiere();
  }
  return false;
}

// The right is tested before the record, so a user without it gets the insufficient rights result
// whatever number was given. Every single-field operation passes through here before it writes,
// either by ModifierChamp or by a direct call.
void TServiceMatiere::VerifierModification(uint32_t ANumeroMatiere) {
  if (!PossedeDroit(TypeDroitMatiere::Modifier)) LeverResultat<TResultatBaseDroitsInsuffisants>();
  VerifierModificationArticle(*BaseXiKC()->XiMatiere(), ANumeroMatiere);
}

// Reads the record into a local copy, lets `changer` alter that copy, and writes it back only when
// `changer` answers true. It checks neither right nor record, so the caller must have run
// VerifierModification first. An exception raised inside `changer` leaves the table as it was,
// since only the copy has been touched.
template <class F>
void TServiceMatiere::EcrireChamp(uint32_t ANumeroMatiere, F&& changer) {
  TXiMatiere* matieres = BaseXiKC()->XiMatiere();
  TypeMatiere m;
  matieres->LireArticleExistant(ANumeroMatiere, m);
  if (changer(m)) matieres->Modifier(ANumeroMatiere, m);
}

// The usual path for one field: check, then read, change and write. An operation that must also
// check its argument between these two steps calls them separately, as the two maximum-hours
// operations do.
template <class F>
void TServiceMatiere::ModifierChamp(uint32_t ANumeroMatiere, F&& changer) {
  VerifierModification(ANumeroMatiere);
  EcrireChamp(ANumeroMatiere, std::forward<F>(changer));
}

// --- creation

void TServiceMatiere::Creer(const std::string& ACode, const std::string& ALibelle, int32_t ACouleur,
                            uint32_t& ANumeroCree) {
  // Set to 0 at once and given the new number only after the transaction has returned, so a
  // refused or failed creation leaves the caller with 0 and not with the number of a subject that
  // was not kept.
  ANumeroCree = 0;
  if (!PossedeDroit(TypeDroitMatiere::Creer)) LeverResultat<TResultatBaseDroitsInsuffisants>();
  uint32_t cree = 0;
  // The subject and its incompatibility with itself are created in one transaction, so a failure
  // on the second does not leave the first without it.
  ExecuterEnTransaction([&] {
    TXiMatiere* matieres = BaseXiKC()->XiMatiere();
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    // A text that is too long is cut, not refused: a code of 20 UTF-16 units keeps its first 16.
    // The label below is cut to 30 in the same way, and the comparison with the built-in labels is
    // made on the cut text.
    m.CodeMatiere = platform::PremiersUtf16(ACode, kTailleMaxCode);
    m.Libelle = platform::PremiersUtf16(ALibelle, kTailleMaxLibelleMatiere);
    m.CouleurMatiere = ACouleur;
    cree = matieres->Creer(m);
    // Every subject but the two built-in ones is incompatible with itself.
    if (m.Libelle != LibelleReservationSalles() && m.Libelle != LibelleMatiereAPreciser()) {
      // Receives the number of the incompatibility, which Creer demands as an output but which is
      // not needed here. The new subject's number is passed twice below to pair it with itself.
      uint32_t relation = 0;
      ServiceDeBaseRequis<IServiceIncompatibiliteMatieres>(BaseXiKC(), "IServiceIncompatibiliteMatieres")
          ->Creer(cree, cree, relation);
    }
  });
  ANumeroCree = cree;
}

// --- fields

void TServiceMatiere::ModifierChampsImportation(uint32_t ANumeroMatiere, const std::string& ACode,
                                                const std::string& ALibelle, const std::string& ALibelleLong,
                                                int32_t AMaxHeuresJour, int32_t AMaxHeuresHebdo,
                                                const std::string& AIdentifiant) {
  // The six fields go out in a single write. The function answers true in all cases, so the record
  // is written even when no value differs.
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.CodeMatiere = ACode;
    m.Libelle = ALibelle;
    m.NomComplet = ALibelleLong;
    m.MaxHeuresJour = AMaxHeuresJour;
    m.MaxHeuresHebdo = AMaxHeuresHebdo;
    m.Identifiant = AIdentifiant;
    return true;
  });
}

void TServiceMatiere::ModifierCode(uint32_t ANumeroMatiere, const std::string& ACode) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    // An unchanged code costs no write. The comparison is made on the text before it is cut: a
    // code of 20 units whose first 16 match the stored code is still written, with the same 16.
    if (ACode == m.CodeMatiere) return false;
    m.CodeMatiere = platform::PremiersUtf16(ACode, kTailleMaxCode);
    return true;
  });
}

void TServiceMatiere::ModifierLibelle(uint32_t ANumeroMatiere, const std::string& ALibelle) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    // Same rule as for the code: equal text skips the write, and the comparison comes before the
    // cut to 30 units.
    if (ALibelle == m.Libelle) return false;
    m.Libelle = platform::PremiersUtf16(ALibelle, kTailleMaxLibelleMatiere);
    return true;
  });
}

void TServiceMatiere::ModifierNomComplet(uint32_t ANumeroMatiere, const std::string& ANomComplet) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    // The full name is stored at its whole length; only the code and the label are cut.
    if (ANomComplet == m.NomComplet) return false;
    m.NomComplet = ANomComplet;
    return true;
  });
}

void TServiceMatiere::ModifierIdentifiant(uint32_t ANumeroMatiere, const std::string& AIdentifiant) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    // An empty identifier means none, so it skips the search for duplicates and any number of
    // subjects may have it. EffacerIdentifiantTableau relies on this to clear several subjects.
    if (!AIdentifiant.empty()) {
      // The index may compare loosely: the identifier must be equal exactly.
      TXiMatiere* matieres = BaseXiKC()->XiMatiere();
      for (uint32_t n : matieres->FIndexIdentifiant->ListeNumerosDe(&TypeMatiere::Identifiant, AIdentifiant)) {
        // A number found in the index may yield no record, hence the null test before the exact
        // comparison. A match raises before the field is assigned, so nothing is written.
        const TypeMatiere* autre = matieres->Donnees(n);
        if (autre && autre->Identifiant == AIdentifiant) LeverResultat<TResultatBaseIdentifiantDejaAffecte>();
      }
    }
    m.Identifiant = AIdentifiant;
    return true;
  });
}

void TServiceMatiere::ModifierCoeff(uint32_t ANumeroMatiere, uint32_t ACoeff) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.CoeffCCCA = ACoeff;
    return true;
  });
}

// The maximum is counted in places of the timetable grid, and both bounds are accepted: with 10
// places in a day, 0 to 10 pass, while -1 and 11 are refused.
void TServiceMatiere::ModifierMaxHeuresJour(uint32_t ANumeroMatiere, int32_t AMaxHeuresJour) {
  VerifierModification(ANumeroMatiere);
  // Checked before the record is read.
  if (AMaxHeuresJour < 0 || AMaxHeuresJour > BaseXiKC()->ParametresTemps()->GetPlacesParJour())
    LeverResultat<TResultatBaseModificationElementImpossible>();
  // EcrireChamp and not ModifierChamp, since the right and the record were already checked at the
  // top.
  EcrireChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.MaxHeuresJour = AMaxHeuresJour;
    return true;
  });
}

// Same order as for the daily maximum, but the upper bound is the places of a whole week: with 50
// of them, 50 passes and 51 is refused.
void TServiceMatiere::ModifierMaxHeuresHebdo(uint32_t ANumeroMatiere, int32_t AMaxHeuresHebdo) {
  VerifierModification(ANumeroMatiere);
  // Checked before the record is read.
  if (AMaxHeuresHebdo < 0 || AMaxHeuresHebdo > BaseXiKC()->ParametresTemps()->GetPlacesParSemaine())
    LeverResultat<TResultatBaseModificationElementImpossible>();
  EcrireChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.MaxHeuresHebdo = AMaxHeuresHebdo;
    return true;
  });
}

void TServiceMatiere::ModifierCouleur(uint32_t ANumeroMatiere, int32_t ACouleur) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.CouleurMatiere = ACouleur;
    return true;
  });
}

void TServiceMatiere::ModifierPublication(uint32_t ANumeroMatiere, bool AEstPublie) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.EstPublie = AEstPublie;
    return true;
  });
}

void TServiceMatiere::ModifierNonImprimable(uint32_t ANumeroMatiere, bool ANonImprimable) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.NonImprimable = ANonImprimable;
    return true;
  });
}

void TServiceMatiere::ModifierProprio(uint32_t ANumeroMatiere, uint32_t ANumeroCopieUtilisateur) {
  ModifierChamp(ANumeroMatiere, [&](TypeMatiere& m) {
    m.Proprietaire = ANumeroCopieUtilisateur;
    return true;
  });
}

// --- arrays of changes

Intf<IResultat> TServiceMatiere::ModifierMHJDuTableau(std::span<const uint32_t> ATableauMatieres,
                                                      int32_t AMaxHeuresJour, TypeOptionOperationTableau AOption) {
  // Each subject goes through the single operation, so the right, the record and the range are
  // checked again for each one. The other array changes below are built in the same way, and
  // AOption governs how errors are handled.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere(), ATableauMatieres,
                                  AOption, [&](uint32_t n) { ModifierMaxHeuresJour(n, AMaxHeuresJour); });
}

Intf<IResultat> TServiceMatiere::ModifierMHHDuTableau(std::span<const uint32_t> ATableauMatieres,
                                                      int32_t AMaxHeuresHebdo, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere(), ATableauMatieres,
                                  AOption, [&](uint32_t n) { ModifierMaxHeuresHebdo(n, AMaxHeuresHebdo); });
}

Intf<IResultat> TServiceMatiere::ModifierCouleurTableau(std::span<const uint32_t> ATableauMatieres, int32_t ACouleur,
                                                        TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere(), ATableauMatieres,
                                  AOption, [&](uint32_t n) { ModifierCouleur(n, ACouleur); });
}

Intf<IResultat> TServiceMatiere::ModifierPublicationTableau(std::span<const uint32_t> ATableauMatieres,
                                                            bool AEstPublie, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere(), ATableauMatieres,
                                  AOption, [&](uint32_t n) { ModifierPublication(n, AEstPublie); });
}

Intf<IResultat> TServiceMatiere::ModifierProprioTableau(std::span<const uint32_t> ATableauMatieres,
                                                        uint32_t ANumeroCopieUtilisateur,
                                                        TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere(), ATableauMatieres,
                                  AOption, [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

Intf<IResultat> TServiceMatiere::EffacerIdentifiantTableau(std::span<const uint32_t> ATableauMatieres,
                                                           TypeOptionOperationTableau AOption) {
  // The empty text takes the branch of ModifierIdentifiant that looks for no duplicate, so each
  // subject of the array can be cleared in turn.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere(), ATableauMatieres,
                                  AOption, [&](uint32_t n) { ModifierIdentifiant(n, ""); });
}

// --- deletion

Intf<IResultat> TServiceMatiere::Supprimer(uint32_t ANumeroMatiere) {
  // Everything runs in one transaction: first the refusals, then the removal of what refers to the
  // subject, and the record itself last. A new kind of link to subjects needs its own step before
  // that final deletion.
  return ExecuterEnTransactionAvecResultat([&]() -> Intf<IResultat> {
    TBaseXiKC* b = BaseXiKC();
    TXiMatiere* matieres = b->XiMatiere();
    if (!PossedeDroit(TypeDroitMatiere::Supprimer)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    if (!MatiereSupprimable(b, ANumeroMatiere)) LeverResultat<TResultatBaseSuppressionElementImpossible>();
    VerifierSuppressionArticle(*matieres, ANumeroMatiere);
    TypeMatiere m;
    matieres->LireArticleExistant(ANumeroMatiere, m);

    // The programmes whose service is the subject lose that service.
    const TypeEnsembleCardinal programmes = b->XiRelationProgrammeRessource()->GetProgrammesDeMatiere(ANumeroMatiere);
    if (!programmes.Vide()) {
      // The service is fetched only when at least one programme is concerned. The set of
      // programmes was taken beforehand, so detaching them one by one does not alter the loop.
      Intf<IServiceProgramme> service = ServiceDeBaseRequis<IServiceProgramme>(b, "IServiceProgramme");
      for (uint32_t programme : programmes) service->EnleverLeServiceAssocie(programme);
    }

    // Each incompatibility is stored both ways: those where the subject
    // comes first are all of them.
    const std::vector<uint32_t> incompatibilites = b->XiRelationMatieres()->GetRelationsMatiere(ANumeroMatiere);
    // This result becomes the answer of the whole deletion, which is why the call is made even
    // when the list is empty, unlike the steps that follow.
    Intf<IResultat> resultat =
        ServiceDeBaseRequis<IServiceIncompatibiliteMatieres>(b, "IServiceIncompatibiliteMatieres")
            ->SupprimerTableau(incompatibilites, OOT_AnnulerSiErreur);

    // The numbers are gathered first and deleted as one array, with the option that cancels on
    // error, so that a link that cannot go stops the deletion of the subject.
    const std::vector<uint32_t> liensCursus = b->XiMatiereCursus()->GetMatieresCursusDeMatiere(ANumeroMatiere);
    if (!liensCursus.empty())
      ServiceDeBaseRequis<IServiceMatiereCursus>(b, "IServiceMatiereCursus")
          ->SupprimerTableau(liensCursus, OOT_AnnulerSiErreur);

    // The kind is passed along with the number because the family service handles elements of
    // several kinds, and a number alone does not say which table it comes from.
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Matieres, ANumeroMatiere, OOT_AnnulerSiErreur);

    // The resources' links, read before the first one goes.
    TXiRelationRessourceMatiere* relations = b->XiRelationRessourceMatiere();
    // A resource is identified by its number together with its kind, so both are copied out of
    // each link. The loop that removes the subject then no longer depends on the links it is
    // undoing.
    std::vector<std::pair<uint32_t, TypeGenreRessource>> ressources;
    for (uint32_t n : relations->GetRelationsDeMatiere(ANumeroMatiere)) {
      const TypeRelationRessourceMatiere* r = relations->Donnees(n);
      if (r) ressources.emplace_back(r->NumeroRessource, r->GenreRessource);
    }
    if (!ressources.empty()) {
      Intf<IServiceRessource> service = ServiceDeBaseRequis<IServiceRessource>(b, "IServiceRessource");
      for (const auto& [ressource, genre] : ressources) service->EnleverMatiere(ressource, genre, ANumeroMatiere);
    }

    // Comes last, so that the steps above still find the subject in its table while they undo its
    // links.
    matieres->SupprimerArticle(ANumeroMatiere);
    return resultat;
  });
}

Intf<IResultat> TServiceMatiere::SupprimerTableau(std::span<const uint32_t> ATableauMatieres,
                                                  TypeOptionOperationTableau AOption) {
  // Collects one outcome for each subject, success or exception, and builds the array result from
  // them at the end.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiMatiere());
  // The loop is written out here because Supprimer answers a result of its own, which has to be
  // merged into the array result; the operations that change a field answer nothing. With an empty
  // array, the answer is built from no outcome at all.
  for (uint32_t numero : ATableauMatieres) {
    Intf<IResultat> element;
    try {
      element = Supprimer(numero);
    } catch (const Exception& e) {
      // Raises the array result itself under OOT_AnnulerSiErreur.
      resultat->AjouterExceptionElement(e, numero, AOption);
      continue;
    }
    // Reached only when the deletion raised nothing; the catch above moves on to the next subject.
    resultat->AjouterResultatElement(element, numero, AOption);
  }
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

}  // namespace kc
