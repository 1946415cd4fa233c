// The subject-link service.
#include "services/ServiceMatiereCursus.h"

#include <algorithm>
#include <map>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/rpc/ResultatBase.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/RequetesCursus.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

using GA = TypeGenreApport;
using NA = TypeNatureApport;

// --- registration and rights

void TServiceMatiereCursus::DeclarerService() {
  // Pairs the number parameters of the operations with the table their articles live in, so that a
  // call's article numbers can be serialised. Operation and parameter names are plain strings that
  // the compiler cannot check against the interface, so renaming a method or parameter means
  // changing its string here too. The suffix ".Elements" designates the items of an array
  // parameter.
  DeclarerServiceMetier<IServiceMatiereCursus>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiMatiere* matieres = b->XiMatiere();
    TXiMatiereCursus* liens = b->XiMatiereCursus();
    TXiLibelleMatiereCursus* libelles = b->XiLibelleMatiereCursus();
    TXiTypologieCours* types = b->XiTypologieCours();
    TXiApportCursus* apports = b->XiApportCursus();
    // The elements by the genre parameter: its ordinal chooses the table.
    const std::vector<TXiClientServeur_*>& elements = TablesParGenre<TypeGenreApport>(*b);
    // For a number whose table is not fixed: the last argument names the parameter of the same
    // call that holds the genre, and that genre's ordinal picks the table in `elements`.
    const auto parGenre = [&](const char* operation, const char* parametre, const char* genre) {
      DefinirSerialisateurNumeroEtGenreArticle(info, operation, parametre, elements, genre);
    };

    DefinirSerialisateurNumeroArticle(info, "CreerLibelle", "ANumeroCree", libelles);
    DefinirSerialisateurNumeroArticle(info, "CreerPourLElementDuGenre", "ANumeroMatiere", matieres);
    parGenre("CreerPourLElementDuGenre", "ANumeroElement", "AGenre");
    DefinirSerialisateurNumeroArticle(info, "CreerPourLElementDuGenre", "ANumeroLibelle", libelles);
    DefinirSerialisateurNumeroArticle(info, "CreerPourLElementDuGenre", "ANumeroCree", liens);
    DefinirSerialisateurNumeroArticle(info, "AjouterMatieresPourElementsDuGenre", "ATableauMatieres.Elements",
                                      matieres);
    parGenre("AjouterMatieresPourElementsDuGenre", "ATableauElements.Elements", "AGenre");
    DefinirSerialisateurNumeroArticle(info, "ModifierMatieresDesLibelles", "ATableauMatieresAjoutees.Elements",
                                      matieres);
    DefinirSerialisateurNumeroArticle(info, "ModifierMatieresDesLibelles", "ATableauMatieresEnlevees.Elements",
                                      matieres);
    DefinirSerialisateurNumeroArticle(info, "ModifierMatieresDesLibelles", "ATableauLibelles.Elements", libelles);
    parGenre("DupliquerLesMatieresDeLElementDuGenre", "ANumeroElementADupliquer", "AGenre");
    parGenre("DupliquerLesMatieresDeLElementDuGenre", "ANumeroNouvelElement", "AGenre");
    // Operations that share a parameter name and a table are registered in one loop; one that
    // names its parameter differently needs its own line.
    for (const char* operation : {"ModifierNature", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroMatiereCursus", liens);
    DefinirSerialisateurNumeroArticle(info, "ModifierQuotite", "ANumeroMatiereCursus", liens);
    DefinirSerialisateurNumeroArticle(info, "ModifierQuotite", "ANumeroType", types);
    DefinirSerialisateurNumeroArticle(info, "ModifierQuotite", "ANumeroCree", apports);
    DefinirSerialisateurNumeroArticle(info, "ModifierQuotitesPourTableau", "ATableauMatieresCursus.Elements", liens);
    DefinirSerialisateurNumeroArticle(info, "ModifierQuotitesPourTableau", "ANumeroType", types);
    DefinirSerialisateurNumeroArticle(info, "ModifierTableauLibelles", "ATableauLibelles.Elements", libelles);
    for (const char* operation : {"ModifierNaturePourTableau", "SupprimerTableau", "SupprimerMatieresPourTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauMatieresCursus.Elements", liens);
    DefinirSerialisateurNumeroArticle(info, "SupprimerMatieresPourTableau", "ATableauLibelles.Elements", libelles);
    parGenre("SupprimerApportsDeLElementDuGenre", "ANumeroElement", "AGenre");
    parGenre("SupprimerApportDeLElementDuGenreEtMatiere", "ANumeroElement", "AGenre");
    DefinirSerialisateurNumeroArticle(info, "SupprimerApportDeLElementDuGenreEtMatiere", "ANumeroMatiere", matieres);
    DefinirSerialisateurNumeroArticle(info, "SupprimerApportsDeLElementDuGenreEtTableauMatieres",
                                      "ATableauMatieres.Elements", matieres);
    parGenre("SupprimerApportsDeLElementDuGenreEtTableauMatieres", "ANumeroElement", "AGenre");
    DefinirSerialisateurNumeroArticle(info, "EnleverApportCursus", "ANumeroApportCursus", apports);
    DefinirSerialisateurNumeroArticle(info, "EnleverTableauApportsCursus", "ATableauApportsCursus.Elements", apports);
  });
}

bool TServiceMatiereCursus::PossedeDroit(TypeDroitMatiereCursus ADroit) {
  switch (ADroit) {
    case TypeDroitMatiereCursus::CreerCursus: return PeutCreerCursus();
    case TypeDroitMatiereCursus::ModifierCursus: return PeutModifierCursus();
  }
  // Reached for a value outside the enumerators: the right is then refused, and ExigerDroit
  // raises.
  return false;
}

// Where this is called decides which error the user sees. CreerPourLElementDuGenre, for instance,
// checks the articles first, so an absent subject is reported before a missing right.
void TServiceMatiereCursus::ExigerDroit(TypeDroitMatiereCursus ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

TXiClientServeur_* TServiceMatiereCursus::TableDuGenre(TypeGenreApport AGenre) {
  // The genre's ordinal is the lookup key, so a new genre needs its association declared in
  // AssociationsGenres. Without one the lookup gives null and the call ends on the incorrect
  // context error.
  TXiClientServeur_* table =
      BaseXiKC()->AssociationsGenres()->Table(::kc::InfoType<TypeGenreApport>(), static_cast<uint32_t>(AGenre));
  if (!table) LeverResultat<TResultatBaseContexteIncorrect>();
  return table;
}

void TServiceMatiereCursus::VerifierElement(TypeGenreApport AGenre, uint32_t ANumeroElement) {
  // An element number means nothing without its genre: the same number can exist in one genre's
  // table and be absent from another's.
  TableDuGenre(AGenre)->VerifierArticleExiste(ANumeroElement);
}

std::vector<uint32_t> TServiceMatiereCursus::CursusConcernes(TypeGenreApport AGenre, uint32_t ANumeroElement) {
  // The curricula in which a label text has to be unique. A module answers with the curricula
  // related to it, possibly none; for another genre the element itself is taken as the curriculum,
  // so element 12 gives {12}, and 0 gives an empty list.
  if (AGenre == GA::ApportModule) return BaseXiKC()->XiRelationCursusModule()->GetCursusDuModule(ANumeroElement);
  if (ANumeroElement == 0) return {};
  return {ANumeroElement};
}

// --- creation

void TServiceMatiereCursus::CreerLibelle(const std::string& ALibelle, uint32_t& ANumeroCree) {
  // Cleared before the checks, so that a refusal leaves 0 and not the caller's old value.
  ANumeroCree = 0;
  ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
  // A label without text is refused before anything is written.
  if (ALibelle.empty()) LeverResultat<TResultatBaseCreationImpossible>();
  TXiLibelleMatiereCursus* libelles = BaseXiKC()->XiLibelleMatiereCursus();
  TypeLibelleMatiereCursus l;
  libelles->InitialiserArticle(l);
  l.Libelle = ALibelle;
  ANumeroCree = libelles->Creer(l);
}

void TServiceMatiereCursus::CreerPourLElementDuGenre(uint32_t ANumeroMatiere, TypeGenreApport AGenre,
                                                     uint32_t ANumeroElement, TypeNatureApport ANature,
                                                     uint32_t ANumeroLibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // The number goes through a local and reaches the caller after the transaction has ended. If the
  // creation fails and is undone, ANumeroCree stays 0 instead of naming a link that does not
  // exist.
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiMatiereCursus* liens = b->XiMatiereCursus();
    // Subject, element, then right: the first check that fails gives the error.
    b->XiMatiere()->VerifierArticleExiste(ANumeroMatiere);
    VerifierElement(AGenre, ANumeroElement);
    ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
    TypeMatiereCursus l;
    liens->InitialiserArticle(l);
    l.NumeroMatiere = ANumeroMatiere;
    l.GenreApport = AGenre;
    l.NumeroElement = ANumeroElement;
    l.Nature = ANature;
    // Stored as passed. 0 stands for no label, which is how Supprimer and the duplication read it.
    l.NumeroLibelle = ANumeroLibelle;
    cree = liens->Creer(l);
  });
  ANumeroCree = cree;
}

Intf<IResultat> TServiceMatiereCursus::AjouterMatieresPourElementsDuGenre(std::span<const uint32_t> ATableauMatieres,
                                                                          TypeGenreApport AGenre,
                                                                          std::span<const uint32_t> ATableauElements,
                                                                          TypeNatureApport ANature,
                                                                          const std::string& ALibelle,
                                                                          TypeOptionOperationTableau AOption) {
  // Checked before the empty array test, so a user without the right is refused even when there is
  // nothing to add.
  ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
  if (ATableauMatieres.empty()) return nullptr;
  TRequetesCursus* requetes = BaseXiKC()->RequetesCursus();
  // The result is built on the elements' table because outcomes are recorded under the element's
  // number, not the subject's. TableDuGenre also rejects an unknown genre here, before any write.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Creation, TableDuGenre(AGenre));
  // The subjects added to one element share a single label. With 2 elements and 3 subjects, 6
  // links are attempted and at most 2 labels are created.
  for (uint32_t element : ATableauElements) {
    uint32_t libelle = 0;
    if (ANature == NA::NA_AuChoix) {
      // A label with this text already on the element is reused, so adding more subjects to an
      // existing choice extends it; 0 means there is none yet.
      libelle = requetes->GetLibelleAuChoix(element, AGenre, ALibelle);
      if (libelle == 0) {
        // A new label: its text must not be in use where the element is.
        const std::vector<uint32_t> cursus = CursusConcernes(AGenre, element);
        // This test stands outside ExecuterElementTableau: a text already in use ends the whole
        // call instead of being recorded as one element's failure. An element without any
        // curriculum has nowhere to clash, so the query is skipped.
        if (!cursus.empty() && requetes->LibelleExisteDansCursus(ALibelle, cursus, 0))
          LeverResultat<TResultatBaseLibelleMatiereExisteDansCursus>();
        CreerLibelle(ALibelle, libelle);
      }
    }
    for (uint32_t matiere : ATableauMatieres)
      ExecuterElementTableau(*resultat, element, AOption, [&] {
        // The new link's number is required by the signature but not passed on.
        uint32_t cree = 0;
        CreerPourLElementDuGenre(matiere, AGenre, element, ANature, libelle, cree);
      });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

Intf<IResultat> TServiceMatiereCursus::ModifierMatieresDesLibelles(std::span<const uint32_t> ATableauMatieresAjoutees,
                                                                   std::span<const uint32_t> ATableauMatieresEnlevees,
                                                                   TypeGenreApport AGenre,
                                                                   std::span<const uint32_t> ATableauLibelles,
                                                                   TypeOptionOperationTableau AOption) {
  ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
  if (ATableauMatieresAjoutees.empty() && ATableauMatieresEnlevees.empty()) return nullptr;
  TRequetesCursus* requetes = BaseXiKC()->RequetesCursus();
  // Outcomes are recorded by subject, for additions and removals alike, so one subject is reported
  // once per label treated.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere());
  for (uint32_t libelle : ATableauLibelles) {
    // The element is deduced from the label, so AGenre has to be the genre of the elements that
    // carry these labels. It is read before the loops below, while the label's links are still
    // untouched.
    const uint32_t element = requetes->GetElementDuLibelle(libelle);
    // Additions come before removals on purpose. Supprimer deletes a label along with its last
    // link, so removing first could destroy the label the additions need. Replacing subject 10 by
    // 11 on a label that carries 10 alone: 11 is added, the label has two links, then 10 goes and
    // the label stays.
    for (uint32_t matiere : ATableauMatieresAjoutees)
      ExecuterElementTableau(*resultat, matiere, AOption, [&] {
        uint32_t cree = 0;
        CreerPourLElementDuGenre(matiere, AGenre, element, NA::NA_AuChoix, libelle, cree);
      });
    // The link to remove is looked up by element, genre and subject; the label plays no part in
    // that search.
    for (uint32_t matiere : ATableauMatieresEnlevees)
      ExecuterElementTableau(*resultat, matiere, AOption,
                             [&] { SupprimerApportDeLElementDuGenreEtMatiere(element, AGenre, matiere); });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

// --- duplication

void TServiceMatiereCursus::DupliquerLesMatieresDeLElementDuGenre(uint32_t ANumeroElementADupliquer,
                                                                  TypeGenreApport AGenre,
                                                                  uint32_t ANumeroNouvelElement) {
  // Duplication asks for the creation right, unlike the other operations here. It writes to the
  // tables directly and not through CreerPourLElementDuGenre or CreerLibelle, which would demand
  // the modification right as well.
  ExigerDroit(TypeDroitMatiereCursus::CreerCursus);
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiMatiereCursus* liens = b->XiMatiereCursus();
    TXiLibelleMatiereCursus* libelles = b->XiLibelleMatiereCursus();
    TXiApportCursus* apports = b->XiApportCursus();
    std::vector<uint32_t> sources = liens->GetMatieresCursusDeElement(ANumeroElementADupliquer, AGenre);
    // Sorting makes the copies follow the ascending order of the source links, whatever order the
    // table returned them in.
    std::sort(sources.begin(), sources.end());
    // The new label of each source label, made at its first link.
    std::map<uint32_t, uint32_t> nouveauxLibelles;
    for (uint32_t source : sources) {
      TypeMatiereCursus l;
      liens->LireArticleExistant(source, l);
      uint32_t libelle = 0;
      // A label is copied for an optional link alone; a link of another nature gets 0 in its copy,
      // even if its source still holds a label number.
      if (l.Nature == NA::NA_AuChoix && l.NumeroLibelle != 0) {
        // Keeps the grouping of the source. If links 3 and 7 both carry label 2, link 3 inserts
        // the key and creates, say, label 9; link 7 finds the key and reuses 9. Creating one label
        // per link would split the choice in two.
        auto [it, nouveau] = nouveauxLibelles.try_emplace(l.NumeroLibelle, 0);
        if (nouveau) {
          // The text is copied to a new label instead of sharing the old one, because a label is
          // traced back to one element (GetElementDuLibelle) and renaming or deleting it would
          // otherwise touch both elements.
          TypeLibelleMatiereCursus origine;
          libelles->LireArticleExistant(l.NumeroLibelle, origine);
          TypeLibelleMatiereCursus copie;
          libelles->InitialiserArticle(copie);
          copie.Libelle = origine.Libelle;
          it->second = libelles->Creer(copie);
        }
        libelle = it->second;
      }
      TypeMatiereCursus copie;
      liens->InitialiserArticle(copie);
      copie.NumeroMatiere = l.NumeroMatiere;
      copie.GenreApport = l.GenreApport;
      // The element is the one thing that changes besides the label; the genre comes from the
      // source link, so the new element must belong to the same genre.
      copie.NumeroElement = ANumeroNouvelElement;
      copie.Nature = l.Nature;
      copie.NumeroLibelle = libelle;
      // The link has to exist before its contributions, which refer to it by this number.
      const uint32_t nouveauLien = liens->Creer(copie);
      ExecuterEnTransaction([&] {
        // Contributions are copied with their type and quota. The customisations attached to a
        // source contribution (see EnleverApportCursus) are not carried over.
        for (uint32_t n : apports->GetApportsDeMatiereCursus(source)) {
          TypeApportCursus a;
          apports->LireArticleExistant(n, a);
          TypeApportCursus c;
          apports->InitialiserArticle(c);
          c.NumeroMatiereCursus = nouveauLien;
          c.NumeroType = a.NumeroType;
          c.QuotiteMatiere = a.QuotiteMatiere;
          apports->Creer(c);
        }
      });
    }
  });
}

// --- changes

void TServiceMatiereCursus::ModifierNature(uint32_t ANumeroMatiereCursus, TypeNatureApport ANature) {
  ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
  // Nature alone is written: the link keeps its label number, which is why the duplication tests
  // the nature as well as the number.
  ModifierArticle(*BaseXiKC()->XiMatiereCursus(), ANumeroMatiereCursus, true,
                  [&](TypeMatiereCursus& l) { l.Nature = ANature; });
}

Intf<IResultat> TServiceMatiereCursus::ModifierNaturePourTableau(std::span<const uint32_t> ATableauMatieresCursus,
                                                                 TypeNatureApport ANature,
                                                                 TypeOptionOperationTableau AOption) {
  // Goes through ModifierNature, so the right is checked for each link and not once for the call.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiereCursus(),
                                  ATableauMatieresCursus, AOption, [&](uint32_t n) { ModifierNature(n, ANature); });
}

void TServiceMatiereCursus::ModifierQuotite(uint32_t ANumeroMatiereCursus, uint32_t ANumeroType, int32_t ADuree,
                                            uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
  TXiApportCursus* apports = BaseXiKC()->XiApportCursus();
  // At most one contribution is handled per link and type; 0 means there is none.
  const uint32_t apport = apports->GetApport(ANumeroMatiereCursus, ANumeroType);
  // A zero quota is represented by the absence of a record, which gives four cases. With a
  // contribution 40: duration 90 updates it and returns 40, duration 0 deletes it and returns 0.
  // Without one: duration 90 creates it and returns the new number, duration 0 does nothing and
  // returns 0.
  if (apport != 0 && ADuree != 0) {
    ModifierArticle(*apports, apport, false, [&](TypeApportCursus& a) { a.QuotiteMatiere = ADuree; });
    ANumeroCree = apport;
  } else if (apport != 0) {
    // Not a direct table deletion, because the customisations of the contribution must go too.
    EnleverApportCursus(apport);
  } else if (ADuree != 0) {
    TypeApportCursus a;
    apports->InitialiserArticle(a);
    a.NumeroMatiereCursus = ANumeroMatiereCursus;
    a.NumeroType = ANumeroType;
    a.QuotiteMatiere = ADuree;
    ANumeroCree = apports->Creer(a);
  }
}

Intf<IResultat> TServiceMatiereCursus::ModifierQuotitesPourTableau(std::span<const uint32_t> ATableauMatieresCursus,
                                                                   uint32_t ANumeroType, int32_t ADuree,
                                                                   TypeOptionOperationTableau AOption) {
  // A duration of 0 therefore removes this type's contribution from the links given; the numbers
  // created are dropped.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiereCursus(),
                                  ATableauMatieresCursus, AOption, [&](uint32_t n) {
                                    uint32_t cree = 0;
                                    ModifierQuotite(n, ANumeroType, ADuree, cree);
                                  });
}

void TServiceMatiereCursus::ModifierLibelle(uint32_t ANumeroLibelle, const std::string& ALibelle,
                                            TypeGenreApport AGenreApport) {
  ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
  TBaseXiKC* b = BaseXiKC();
  TXiLibelleMatiereCursus* libelles = b->XiLibelleMatiereCursus();
  TRequetesCursus* requetes = b->RequetesCursus();
  TypeLibelleMatiereCursus l;
  libelles->LireArticleExistant(ANumeroLibelle, l);
  // An unchanged text returns before the uniqueness queries and writes nothing. The read above
  // comes first, so an absent label still fails.
  if (l.Libelle == ALibelle) return;
  const uint32_t element = requetes->GetElementDuLibelle(ANumeroLibelle);
  // The module is tested by itself because the curriculum query below relies on the curricula
  // related to it: for a module attached to none, that list is empty.
  if (AGenreApport == GA::ApportModule && requetes->LibelleExisteDansModule(ALibelle, element, ANumeroLibelle))
    LeverResultat<TResultatBaseLibelleMatiereExisteDansCursus>();
  if (requetes->LibelleExisteDansCursus(ALibelle, CursusConcernes(AGenreApport, element), ANumeroLibelle))
    LeverResultat<TResultatBaseLibelleMatiereExisteDansCursus>();
  ModifierArticle(*libelles, ANumeroLibelle, true, [&](TypeLibelleMatiereCursus& m) { m.Libelle = ALibelle; });
}

Intf<IResultat> TServiceMatiereCursus::ModifierTableauLibelles(std::span<const uint32_t> ATableauLibelles,
                                                               const std::string& ALibelle,
                                                               TypeGenreApport AGenreApport,
                                                               TypeOptionOperationTableau AOption) {
  // Labels are renamed one after another, so each uniqueness check sees the texts already given to
  // the labels before it.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiLibelleMatiereCursus(),
                                  ATableauLibelles, AOption,
                                  [&](uint32_t n) { ModifierLibelle(n, ALibelle, AGenreApport); });
}

// --- deletion

void TServiceMatiereCursus::Supprimer(uint32_t ANumeroMatiereCursus) {
  ExecuterEnTransaction([&] {
    TXiMatiereCursus* liens = BaseXiKC()->XiMatiereCursus();
    // Whether the link can be deleted is checked before the right, and both before any write.
    VerifierSuppressionArticle(*liens, ANumeroMatiereCursus);
    ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
    // Contributions go first, since they refer to the link by number; the path through
    // EnleverApportCursus also removes their customisations.
    EnleverTableauApportsCursus(BaseXiKC()->XiApportCursus()->GetApportsDeMatiereCursus(ANumeroMatiereCursus),
                                OOT_AnnulerSiErreur);
    // Read before the deletion: the label number is needed afterwards, when the record is gone.
    TypeMatiereCursus l;
    liens->LireArticleExistant(ANumeroMatiereCursus, l);
    // A label that no other link carries goes with the link.
    uint32_t libelle = 0;
    if (l.NumeroLibelle != 0) {
      // The carriers still include the link being deleted. Deleting link 8 with carriers {8} marks
      // the label for deletion; with {8, 9} the label stays for link 9.
      const std::vector<uint32_t> porteurs = liens->GetMatieresCursusDuLibelle(l.NumeroLibelle);
      if (std::all_of(porteurs.begin(), porteurs.end(), [&](uint32_t n) { return n == ANumeroMatiereCursus; }))
        libelle = l.NumeroLibelle;
    }
    // The link must go before its label. SupprimerLibelle deletes the links that still carry the
    // label by calling back here, so a link left in place would be deleted a second time; once it
    // is gone, the carrier list is empty and the recursion stops.
    liens->SupprimerArticle(ANumeroMatiereCursus);
    if (libelle != 0) SupprimerLibelle(libelle);
  });
}

void TServiceMatiereCursus::SupprimerLibelle(uint32_t ANumeroLibelle) {
  ExecuterEnTransaction([&] {
    TXiLibelleMatiereCursus* libelles = BaseXiKC()->XiLibelleMatiereCursus();
    VerifierSuppressionArticle(*libelles, ANumeroLibelle);
    ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
    libelles->VerifierArticleExiste(ANumeroLibelle);
    // The carriers are held in a local list, as the deletions below change what the table would
    // return.
    const std::vector<uint32_t> porteurs = BaseXiKC()->XiMatiereCursus()->GetMatieresCursusDuLibelle(ANumeroLibelle);
    // With links 8 and 9 on label 5, deleting 8 leaves the label to 9. Deleting 9 removes the last
    // carrier, so Supprimer calls this method again for label 5, finds no carriers and deletes it.
    // Back here the label is already gone, hence the existence test that follows.
    if (!porteurs.empty()) SupprimerTableau(porteurs, OOT_AnnulerSiErreur);
    // The last link's deletion may have taken the label already.
    if (libelles->ArticleExiste(ANumeroLibelle)) libelles->SupprimerArticle(ANumeroLibelle);
  });
}

Intf<IResultat> TServiceMatiereCursus::SupprimerTableau(std::span<const uint32_t> ATableauMatieresCursus,
                                                        TypeOptionOperationTableau AOption) {
  // Each link is deleted by Supprimer in its own call, with its contributions and, for a last
  // carrier, its label.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiMatiereCursus(),
                                  ATableauMatieresCursus, AOption, [&](uint32_t n) { Supprimer(n); });
}

namespace {

// The failures an array result counts (none for a null result).
int32_t NombreEchecs(const Intf<IResultat>& r) {
  // A result that is not an array result also counts as no failure.
  Intf<IResultatOperationTableau> t;
  if (r && Supports(r, t) && t) return t->GetNbEchecs();
  return 0;
}

}  // namespace

void TServiceMatiereCursus::SupprimerMatieresPourTableau(std::span<const uint32_t> ATableauMatieresCursus,
                                                         std::span<const uint32_t> ATableauLibelles,
                                                         int32_t& ANombreEchecs, TypeOptionOperationTableau AOption) {
  ANombreEchecs = 0;
  ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
  // Links first, then labels: this pass may already take some of the labels away with their last
  // links.
  ANombreEchecs = NombreEchecs(SupprimerTableau(ATableauMatieresCursus, AOption));
  TXiLibelleMatiereCursus* libelles = BaseXiKC()->XiLibelleMatiereCursus();
  // Keeps the labels that survived the first pass. Passing the full list would make
  // SupprimerLibelle fail on labels that were properly deleted with their links.
  const std::vector<uint32_t> gardes = libelles->NumerosExistants(ATableauLibelles);
  const Intf<IResultat> resultat =
      ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, libelles, gardes, AOption,
                               [&](uint32_t n) { SupprimerLibelle(n); });
  // Without a failed label there is nothing to add to the count of the first pass.
  if (NombreEchecs(resultat) == 0) return;
  // The links still carrying the labels that stayed count as failures too.
  TXiMatiereCursus* liens = BaseXiKC()->XiMatiereCursus();
  // What is counted is links, not labels: if the first pass had 1 failure and one surviving label
  // still has 3 links, the answer is 4. A label that was deleted despite another's failure adds
  // nothing.
  for (uint32_t libelle : gardes)
    if (libelles->ArticleExiste(libelle))
      ANombreEchecs += static_cast<int32_t>(liens->GetMatieresCursusDuLibelle(libelle).size());
}

void TServiceMatiereCursus::SupprimerApportsDeLElementDuGenre(TypeGenreApport AGenre, uint32_t ANumeroElement,
                                                              TypeOptionOperationTableau AOption) {
  // Without this check an absent element would look like an element with no links, and the call
  // would end silently.
  VerifierElement(AGenre, ANumeroElement);
  SupprimerTableau(BaseXiKC()->XiMatiereCursus()->GetMatieresCursusDeElement(ANumeroElement, AGenre), AOption);
}

void TServiceMatiereCursus::SupprimerApportDeLElementDuGenreEtMatiere(uint32_t ANumeroElement, TypeGenreApport AGenre,
                                                                      uint32_t ANumeroMatiere) {
  VerifierElement(AGenre, ANumeroElement);
  // No such link: its deletion fails on the absent article.
  Supprimer(BaseXiKC()->XiMatiereCursus()->GetMatiereCursus(AGenre, ANumeroElement, ANumeroMatiere));
}

Intf<IResultat> TServiceMatiereCursus::SupprimerApportsDeLElementDuGenreEtTableauMatieres(
    std::span<const uint32_t> ATableauMatieres, uint32_t ANumeroElement, TypeGenreApport AGenre,
    TypeOptionOperationTableau AOption) {
  // Outcomes are recorded under the subject numbers the caller gave, although the articles deleted
  // are links.
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Suppression, BaseXiKC()->XiMatiere(), ATableauMatieres, AOption,
      [&](uint32_t n) { SupprimerApportDeLElementDuGenreEtMatiere(ANumeroElement, AGenre, n); });
}

void TServiceMatiereCursus::EnleverApportCursus(uint32_t ANumeroApportCursus) {
  ExecuterEnTransaction([&] {
    // Checked here as well as in the callers, because this method is also an operation of its own.
    ExigerDroit(TypeDroitMatiereCursus::ModifierCursus);
    TBaseXiKC* b = BaseXiKC();
    TXiApportCursus* apports = b->XiApportCursus();
    VerifierSuppressionArticle(*apports, ANumeroApportCursus);
    TXiPersonnalisationCursus* personnalisations = b->XiPersonnalisationCursus();
    // Customisations refer to the contribution, so they are deleted before it, in the same
    // transaction: a failure midway must not leave a contribution stripped of part of them.
    for (uint32_t n : personnalisations->GetPersonnalisationsDeApport(ANumeroApportCursus))
      personnalisations->SupprimerArticle(n);
    apports->SupprimerArticle(ANumeroApportCursus);
  });
}

Intf<IResultat> TServiceMatiereCursus::EnleverTableauApportsCursus(std::span<const uint32_t> ATableauApportsCursus,
                                                                   TypeOptionOperationTableau AOption) {
  // Supprimer passes a link's whole set of contributions through here; an empty set is normal for
  // a link without quotas.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiApportCursus(),
                                  ATableauApportsCursus, AOption, [&](uint32_t n) { EnleverApportCursus(n); });
}

}  // namespace kc
