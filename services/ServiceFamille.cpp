// The family and sub-family services.
#include "services/ServiceFamille.h"

#include <algorithm>
#include <vector>

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Familles.h"
#include "model/PeriodesNotation.h"
#include "model/services/ModeleCours_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// A linear search over a small list of numbers, here the grey entries of
// AffecterSousFamillesElements. An empty list gives false, so with no grey entry nothing is held
// back from removal.
bool Contient(std::span<const uint32_t> tableau, uint32_t numero) {
  return std::find(tableau.begin(), tableau.end(), numero) != tableau.end();
}

// The kind coupled with `genre` (periods and calendars of marking), or
// `genre` itself.
TypeGenreFamilles GenreCouple(TypeGenreFamilles genre) {
  // The coupling runs both ways and undoes itself: applied twice it gives back the kind it started
  // from. Callers loop over {kind, GenreCouple(kind)} without testing whether the kind is coupled,
  // so an uncoupled kind is handled twice, and what they do must stay harmless when repeated.
  if (genre == GF_PeriodesNotation) return GF_CalendriersNotation;
  if (genre == GF_CalendriersNotation) return GF_PeriodesNotation;
  return genre;
}

// Upper bound of the ordinals ModifierGenres walks, 0 to 13. A kind added to TypeGenreFamilles
// beyond that range would be skipped there without any error until this count is raised.
constexpr int kNombreGenresFamilles = 14;

}  // namespace

// Works on its own copy of the set, so the caller's set is unchanged. A set holding only marking
// periods gains calendars on the first turn; on the second turn it already holds calendars and
// includes periods again, which changes nothing. A set with neither kind comes back as it was.
TypeGenresFamilles GenresFamillesCouples(TypeGenresFamilles AGenres) {
  for (TypeGenreFamilles g : {GF_PeriodesNotation, GF_CalendriersNotation})
    if (AGenres.Contient(g)) AGenres.Inclure(GenreCouple(g));
  return AGenres;
}

// --- families: registration

void TServiceFamille::DeclarerService() {
  // Ties each numeric parameter of the interface to the table its number belongs to. Operations
  // and parameters are named by strings, which the compiler does not compare with the signatures,
  // so a renamed operation or parameter has to be changed here as well. The suffix ".Elements"
  // designates the numbers inside an array parameter.
  DeclarerServiceMetier<IServiceFamille>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiFamille* familles = b->XiFamille();
    TXiSousFamille* sousFamilles = b->XiSousFamille();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", familles);
    DefinirSerialisateurNumeroArticle(info, "AjouterSousFamilleAElement", "ANumeroSousFamille", sousFamilles);
    // The number created by this operation is that of a family relation, not of a sub-family,
    // hence the relation table here while ANumeroSousFamille above uses the sub-family table.
    DefinirSerialisateurNumeroArticle(info, "AjouterSousFamilleAElement", "ANumeroCree", b->XiRelationFamille());
    DefinirSerialisateurNumeroArticle(info, "AffecterSousFamillesElements", "ANumeroFamille", familles);
    for (const char* coche : {"ATableauSousFamillesCocheVerte.Elements", "ATableauSousFamillesCocheGrise.Elements"})
      DefinirSerialisateurNumeroArticle(info, "AffecterSousFamillesElements", coche, sousFamilles);
    for (const char* operation : {"ModifierNom", "ModifierPublication", "ModifierProprietaire", "AjouterGenre",
                                  "ModifierGenres", "Supprimer", "EnleverGenre"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroFamille", familles);
    for (const char* operation : {"ModifierProprietaireTableau", "ModifierGenresTableau", "SupprimerTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauFamilles.Elements", familles);
    for (const char* operation : {"ModifierProprietaire", "ModifierProprietaireTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroProprietaire", b->XiCopieUtilisateur());
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableauRelationsFamille", "ATableauRelationsFamilles.Elements",
                                      b->XiRelationFamille());
    DefinirSerialisateurNumeroArticle(info, "EnleverSousFamilleAElement", "ANumeroSousFamille", sousFamilles);
    // The elements by their kind: its ordinal chooses the table.
    const std::vector<TXiClientServeur_*>& elements = TablesParGenre<TypeGenreFamilles>(*b);
    // An element number means nothing without its kind, since a course and a subject may share the
    // same number. The last argument names the parameter of the same call that carries the kind;
    // it is AGenreFamille in most operations but AGenreElements in AffecterSousFamillesElements.
    DefinirSerialisateurNumeroEtGenreArticle(info, "AjouterSousFamilleAElement", "ANumeroArticle", elements,
                                             "AGenreFamille");
    DefinirSerialisateurNumeroEtGenreArticle(info, "AffecterSousFamillesElements", "ATableauArticles.Elements",
                                             elements, "AGenreElements");
    for (const char* parametre : {"ANumeroElementADupliquer", "ANumeroNouvelElement"})
      DefinirSerialisateurNumeroEtGenreArticle(info, "DupliquerPourLElementDuGenre", parametre, elements,
                                               "AGenreFamille");
    for (const char* operation : {"EnleverSousFamilleAElement", "EnleverSousFamillesAElementDuGenre"})
      DefinirSerialisateurNumeroEtGenreArticle(info, operation, "ANumeroArticle", elements, "AGenreFamille");
  });
}

// --- families: routines

Intf<INotifieurDebutFinOperationCours> TServiceFamille::OuvrirOperation() {
  // Callers keep the returned handle in a local variable until they return, so that the deletions,
  // creations and journal entries they make fall within the operation. Calls nest:
  // AffecterSousFamillesElements holds one while SupprimerRelationFamille and
  // AjouterSousFamilleAElement each ask for their own.
  TBaseXiKC* b = BaseXiKC();
  return TOperationUtilisateur::SetOperation(TypeOperationUtilisateur::TO_CoursFamille, b,
                                             b->XiCopieUtilisateur()->GetModifiantCourant());
}

// Elements of other kinds leave no trace here, which lets callers pass the kind and element of
// whatever relation they handle without testing it first.
void TServiceFamille::JournaliserSiCours(TypeGenreFamilles AGenre, uint32_t AElement) {
  if (AGenre == GF_Cours)
    JournaliserOperationCours(BaseXiKC(), static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursFamille), true,
                              AElement);
}

// Looks the relation up by its complete key of element, kind, family and sub-family. The caller
// does not give the family: it is taken from the sub-family record, the same source that
// AjouterSousFamilleAElement uses when it writes the relation, so both build the same key. An
// unknown sub-family gives 0 rather than an exception.
uint32_t TServiceFamille::NumeroRelationFamille(uint32_t ANumeroSousFamille, uint32_t ANumeroElement,
                                                TypeGenreFamilles AGenre) {
  TBaseXiKC* b = BaseXiKC();
  const TypeSousFamille* sf = b->XiSousFamille()->Donnees(ANumeroSousFamille);
  if (!sf) return 0;
  TypeRelationFamille cle;
  cle.NumeroElement = ANumeroElement;
  cle.GenreFamille = AGenre;
  cle.NumeroFamille = sf->NumeroFamille;
  cle.NumeroSousFamille = ANumeroSousFamille;
  return b->XiRelationFamille()->FIndexElementFamilleGenreSousFamille->ChercherNumero(cle);
}

// Serves both as a lookup and as a guard. Filing takes its NumeroFamille from here, which keeps
// the family stored in a relation equal to the family of its sub-family. Callers that only want
// the kind check ignore the result.
uint32_t TServiceFamille::FamilleDuGenre(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenre) {
  TBaseXiKC* b = BaseXiKC();
  TypeSousFamille sf;
  b->XiSousFamille()->LireArticleExistant(ANumeroSousFamille, sf);
  TypeFamille f;
  b->XiFamille()->LireArticleExistant(sf.NumeroFamille, f);
  if (!f.Genres.Contient(AGenre)) LeverResultat<TResultatBaseContexteIncorrect>();
  return sf.NumeroFamille;
}

void TServiceFamille::SupprimerRelationFamille(uint32_t ARelation) {
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation();
  TXiRelationFamille* relations = BaseXiKC()->XiRelationFamille();
  relations->VerifierArticleExiste(ARelation, false);
  // The record is read before the deletion because the kind and element it holds are what decides
  // whether a course must be journalled, and they can no longer be read afterwards.
  TypeRelationFamille r;
  relations->LireArticleExistant(ARelation, r);
  JournaliserSiCours(r.GenreFamille, r.NumeroElement);
  relations->SupprimerArticle(ARelation);
}

// Removes the periods' filings under whichever entry of the family they stand, not only under the
// entry that held the calendar. Filings in other families are left alone.
void TServiceFamille::SupprimerPeriodesDuCalendrierDansFamille(uint32_t AFamille, uint32_t ACalendrier) {
  TBaseXiKC* b = BaseXiKC();
  for (uint32_t periode : b->XiPeriodeNotation()->GetPeriodesDuCalendrier(ACalendrier))
    for (uint32_t r : b->XiRelationFamille()->GetRelationsFamilleElement(AFamille, periode, GF_PeriodesNotation))
      SupprimerRelationFamille(r);
}

// The kind is checked before anything is deleted, so a family that does not cover it is refused
// with its relations intact. For a calendar the periods are cleared even when the calendar itself
// had no relation left in the family.
void TServiceFamille::EnleverFamilleDeElement(uint32_t AFamille, TypeGenreFamilles AGenre, uint32_t AElement) {
  TBaseXiKC* b = BaseXiKC();
  TypeFamille f;
  b->XiFamille()->LireArticleExistant(AFamille, f);
  if (!f.Genres.Contient(AGenre)) LeverResultat<TResultatBaseContexteIncorrect>();
  for (uint32_t r : b->XiRelationFamille()->GetRelationsFamilleElement(AFamille, AElement, AGenre))
    SupprimerRelationFamille(r);
  if (AGenre == GF_CalendriersNotation) SupprimerPeriodesDuCalendrierDansFamille(AFamille, AElement);
}

void TServiceFamille::VerifierRetraitGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) {
  TBaseXiKC* b = BaseXiKC();
  // Only the subjects kind depends on the family itself; the other kinds are refused solely on
  // account of the elements still filed.
  if (AGenre == GF_Matieres && !b->XiFamille()->PeutModifierArticle(ANumeroFamille))
    LeverResultat<TResultatBaseModifArticleParDefautFamilles>();
  TXiRelationFamille* relations = b->XiRelationFamille();
  // Both coupled kinds are examined because ChangerGenre removes both. A family that files no
  // calendar but still files one marking period therefore keeps calendars too; otherwise that
  // period would stay filed in a family that no longer covers its kind.
  for (TypeGenreFamilles g : {AGenre, GenreCouple(AGenre)})
    if (!relations->GetRelationsFamilleDeGenre(ANumeroFamille, g).empty())
      LeverResultat<TResultatBaseModificationElementImpossible>();
}

// Makes no check of its own on what the family files, so a removal has to go through
// VerifierRetraitGenre first, as EnleverGenre and ModifierGenres do. Including a kind already
// present or excluding an absent one leaves the set as it is.
void TServiceFamille::ChangerGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre, bool AAjouter) {
  ModifierArticle(*BaseXiKC()->XiFamille(), ANumeroFamille, false, [&](TypeFamille& f) {
    for (TypeGenreFamilles g : {AGenre, GenreCouple(AGenre)}) {
      if (AAjouter)
        f.Genres.Inclure(g);
      else
        f.Genres.Exclure(g);
    }
  });
}

// --- families: operations

void TServiceFamille::Creer(TypeGenresFamilles AGenres, const std::string& ANom, uint32_t& ANumeroCree) {
  // The output number is cleared first, so that a caller who catches an exception from the
  // creation does not find an old number in it.
  ANumeroCree = 0;
  TXiFamille* familles = BaseXiKC()->XiFamille();
  TypeFamille f;
  // Starts from the table's initial record; only the kinds and the name are set below, and the
  // other fields, such as owner and publication, keep their initial values.
  familles->InitialiserArticle(f);
  f.Genres = GenresFamillesCouples(AGenres);
  f.Nom = ANom;
  ANumeroCree = familles->Creer(f);
}

void TServiceFamille::AjouterSousFamilleAElement(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenreFamille,
                                                 uint32_t ANumeroArticle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation();
  TBaseXiKC* b = BaseXiKC();
  const uint32_t famille = FamilleDuGenre(ANumeroSousFamille, AGenreFamille);
  // The refusals come before the first relation is created, so a refused call leaves nothing
  // filed.
  if ((AGenreFamille == GF_Cours && b->XiCours()->EstCoursPere(ANumeroArticle)) ||
      (AGenreFamille == GF_PeriodesNotation && b->XiPeriodeNotation()->GetNumeroCalendrierNotation(ANumeroArticle) != 0))
    LeverResultat<TResultatBaseModificationElementImpossible>();
  TXiRelationFamille* relations = b->XiRelationFamille();
  // Creates one relation and returns its number. It is called directly for a calendar's periods
  // instead of going back through AjouterSousFamilleAElement, which would refuse them precisely
  // because they belong to a calendar. Journalling comes after the creation, so a creation that
  // raises journals nothing.
  const auto filer = [&](uint32_t element, TypeGenreFamilles genre) {
    TypeRelationFamille r;
    relations->InitialiserArticle(r);
    r.NumeroElement = element;
    r.GenreFamille = genre;
    r.NumeroFamille = famille;
    r.NumeroSousFamille = ANumeroSousFamille;
    const uint32_t cree = relations->Creer(r);
    JournaliserSiCours(genre, element);
    return cree;
  };
  // The number returned to the caller is that of the element's own relation. A calendar with three
  // periods creates four relations, and ANumeroCree holds the first; the numbers of the three
  // others are not reported.
  ANumeroCree = filer(ANumeroArticle, AGenreFamille);
  if (AGenreFamille == GF_CalendriersNotation)
    for (uint32_t periode : b->XiPeriodeNotation()->GetPeriodesDuCalendrier(ANumeroArticle))
      filer(periode, GF_PeriodesNotation);
}

// Clears, then files, article by article. Take a course filed under entries 5, 6 and 7, with 6
// grey and 7 and 8 green: 5 and 7 are removed, 6 is skipped, then 7 and 8 are filed, which leaves
// 6, 7 and 8. Entry 7 is removed first although it is wanted again, so that filing it does not
// meet its old relation.
Intf<IResultat> TServiceFamille::AffecterSousFamillesElements(TypeGenreFamilles AGenreElements, uint32_t ANumeroFamille,
                                                              std::span<const uint32_t> ATableauArticles,
                                                              std::span<const uint32_t> ATableauSousFamillesCocheVerte,
                                                              std::span<const uint32_t> ATableauSousFamillesCocheGrise,
                                                              TypeOptionOperationTableau AOption) {
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation();
  TBaseXiKC* b = BaseXiKC();
  TXiRelationFamille* relations = b->XiRelationFamille();
  // The result is built on the sub-family table, so failures are recorded under sub-family
  // numbers, for removals and filings alike; the article concerned is not part of the number
  // recorded.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiSousFamille());
  const std::vector<uint32_t> familles =
      ANumeroFamille != 0 ? std::vector<uint32_t>{ANumeroFamille} : b->XiFamille()->GetFamillesDeGenre(AGenreElements);
  for (uint32_t article : ATableauArticles) {
    for (uint32_t famille : familles) {
      for (uint32_t r : relations->GetRelationsFamilleElement(famille, article, AGenreElements)) {
        const TypeRelationFamille* relation = relations->Donnees(r);
        if (!relation) continue;  // gone with a calendar's periods
        // Copied out before the deletion: the pointer refers to the record about to be deleted,
        // while the handler below still needs the number to record the failure.
        const uint32_t sousFamille = relation->NumeroSousFamille;
        if (Contient(ATableauSousFamillesCocheGrise, sousFamille)) continue;
        try {
          SupprimerRelationFamille(r);
          if (AGenreElements == GF_CalendriersNotation) SupprimerPeriodesDuCalendrierDansFamille(famille, article);
        } catch (const Exception& e) {
          resultat->AjouterExceptionElement(e, sousFamille, AOption);
        }
      }
    }
    for (uint32_t sousFamille : ATableauSousFamillesCocheVerte)
      ExecuterElementTableau(*resultat, sousFamille, AOption, [&] {
        uint32_t cree = 0;
        AjouterSousFamilleAElement(sousFamille, AGenreElements, article, cree);
      });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

void TServiceFamille::DupliquerPourLElementDuGenre(uint32_t ANumeroElementADupliquer, TypeGenreFamilles AGenreFamille,
                                                   uint32_t ANumeroNouvelElement) {
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation();
  TBaseXiKC* b = BaseXiKC();
  TXiRelationFamille* relations = b->XiRelationFamille();
  ExecuterEnTransaction([&] {
    for (uint32_t n : relations->GetRelationsElement(ANumeroElementADupliquer, AGenreFamille)) {
      // The test stands inside the loop, so a father course is refused only when there is a filing
      // to copy; a source element without any filing makes the call end with no effect. Being
      // raised inside the transaction, the refusal abandons the whole duplication.
      if (AGenreFamille == GF_Cours && b->XiCours()->EstCoursPere(ANumeroNouvelElement))
        LeverResultat<TResultatBaseModificationElementImpossible>();
      TypeRelationFamille r;
      // The existing relation is read whole and only its element is replaced, so family,
      // sub-family and kind carry over together and stay consistent with each other.
      relations->LireArticleExistant(n, r);
      r.NumeroElement = ANumeroNouvelElement;
      relations->Creer(r);
      JournaliserSiCours(AGenreFamille, ANumeroNouvelElement);
    }
  });
}

void TServiceFamille::ModifierNom(uint32_t ANumeroFamille, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiFamille(), ANumeroFamille, true, [&](TypeFamille& f) { f.Nom = ANom; });
}

void TServiceFamille::ModifierPublication(uint32_t ANumeroFamille, bool AEstPublie) {
  ModifierArticle(*BaseXiKC()->XiFamille(), ANumeroFamille, false, [&](TypeFamille& f) { f.EstPublie = AEstPublie; });
}

void TServiceFamille::ModifierProprietaire(uint32_t ANumeroFamille, uint32_t ANumeroProprietaire) {
  ModifierArticle(*BaseXiKC()->XiFamille(), ANumeroFamille, false,
                  [&](TypeFamille& f) { f.Proprietaire = ANumeroProprietaire; });
}

Intf<IResultat> TServiceFamille::ModifierProprietaireTableau(std::span<const uint32_t> ATableauFamilles,
                                                             uint32_t ANumeroProprietaire,
                                                             TypeOptionOperationTableau AOption) {
  // The work is left to the single-family operation, called once for each number, so that both
  // ways in apply the same rule. The other table operations of the two services are built in the
  // same way.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiFamille(), ATableauFamilles,
                                  AOption, [&](uint32_t n) { ModifierProprietaire(n, ANumeroProprietaire); });
}

void TServiceFamille::AjouterGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) {
  ChangerGenre(ANumeroFamille, AGenre, true);
}

void TServiceFamille::EnleverGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) {
  // The existence check comes first because VerifierRetraitGenre looks mainly at relations: for an
  // unknown family it could find none and let the removal go on.
  BaseXiKC()->XiFamille()->VerifierArticleExiste(ANumeroFamille);
  VerifierRetraitGenre(ANumeroFamille, AGenre);
  ChangerGenre(ANumeroFamille, AGenre, false);
}

Intf<IResultat> TServiceFamille::ModifierGenres(uint32_t ANumeroFamille, TypeGenresFamilles AGenresAjoutes,
                                                TypeGenresFamilles AGenresSoustraits,
                                                TypeOptionOperationTableau AOption) {
  TXiFamille* familles = BaseXiKC()->XiFamille();
  Intf<IResultat> r;
  ExecuterEnTransaction([&] {
    TypeFamille f;
    familles->LireArticleExistant(ANumeroFamille, f);
    // Each decision is taken against the kinds held before the call, not against the current
    // state. Adding periods and calendars to a family with neither handles both in turn, although
    // the first already brought the second in; the repeat is harmless. A kind to add that is
    // already held, or to remove that is absent, is not counted as an element.
    const TypeGenresFamilles avant = f.Genres;
    Intf<IEditionResultatOperationTableau> resultat =
        CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, familles);
    for (int i = 0; i < kNombreGenresFamilles; ++i) {
      const auto g = static_cast<TypeGenreFamilles>(i);
      if (AGenresAjoutes.Contient(g) && !avant.Contient(g)) {
        ExecuterElementTableau(*resultat, ANumeroFamille, AOption, [&] { AjouterGenre(ANumeroFamille, g); });
      } else if (AGenresSoustraits.Contient(g) && avant.Contient(g)) {
        ExecuterElementTableau(*resultat, ANumeroFamille, AOption, [&] {
          // The check and the change share one table element, so a refusal is recorded in the
          // result and the kind stays, while the loop can go on with the following kinds.
          VerifierRetraitGenre(ANumeroFamille, g);
          ChangerGenre(ANumeroFamille, g, false);
        });
      }
    }
    r = ResultatOperationTableau(*resultat, AOption);
    // The record is read again because the changes went to the table and the local copy still
    // holds the old kinds. A family with only one uncoupled kind, asked to remove it, ends up
    // empty here, and raising inside the transaction brings the kind back.
    familles->LireArticleExistant(ANumeroFamille, f);
    if (f.Genres.Vide()) LeverResultat<TResultatBaseModificationElementImpossible>();
  });
  return r;
}

Intf<IResultat> TServiceFamille::ModifierGenresTableau(std::span<const uint32_t> ATableauFamilles,
                                                       TypeGenresFamilles AGenresAjoutes,
                                                       TypeGenresFamilles AGenresSoustraits,
                                                       TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiFamille(), ATableauFamilles,
                                  AOption, [&](uint32_t n) {
                                    Intf<IResultat> r = ModifierGenres(n, AGenresAjoutes, AGenresSoustraits, AOption);
                                    Intf<IResultatOperationTableau> tableau;
                                    // ModifierGenres reports refused kinds in its result instead
                                    // of raising. Without this conversion to an exception, the
                                    // outer table would count the family as a success although
                                    // some of its kinds were refused.
                                    if (r && Supports(r, tableau) && !tableau->GetNumerosEnEchec().empty())
                                      r->CreerException()->Lever();
                                  });
}

void TServiceFamille::Supprimer(uint32_t ANumeroFamille) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*b->XiFamille(), ANumeroFamille);
    // The filings go through SupprimerRelationFamille so that each course concerned is journalled.
    // This must precede the deletion of the sub-families, whose own Supprimer deletes relations
    // directly in the table without journalling.
    for (uint32_t r : b->XiRelationFamille()->GetRelationsFamille(ANumeroFamille)) SupprimerRelationFamille(r);
    const std::vector<uint32_t> sousFamilles = b->XiSousFamille()->GetSousFamillesDeFamille(ANumeroFamille);
    if (!sousFamilles.empty()) {
      // Course models refer to sub-families, so the references are taken off while the
      // sub-families still exist. Both calls are skipped for a family without entries, and the
      // family record goes last, once nothing depends on it.
      ServiceDeBaseRequis<IServiceModeleCours>(b, "IServiceModeleCours")
          ->EnleverRubriques(sousFamilles, OOT_AnnulerSiErreur);
      ServiceDeBaseRequis<IServiceSousFamille>(b, "IServiceSousFamille")
          ->SupprimerTableau(sousFamilles, OOT_AnnulerSiErreur);
    }
    b->XiFamille()->SupprimerArticle(ANumeroFamille);
  });
}

Intf<IResultat> TServiceFamille::SupprimerTableau(std::span<const uint32_t> ATableauFamilles,
                                                  TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiFamille(), ATableauFamilles,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

Intf<IResultat> TServiceFamille::SupprimerTableauRelationsFamille(std::span<const uint32_t> ATableauRelationsFamilles,
                                                                  TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiRelationFamille(),
                                  ATableauRelationsFamilles, AOption, [&](uint32_t n) { SupprimerRelationFamille(n); });
}

void TServiceFamille::EnleverSousFamilleAElement(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenreFamille,
                                                 uint32_t ANumeroArticle) {
  // Called only for its check: the kind must be covered by the entry's family before a relation is
  // looked for. The family number it returns is not needed, since NumeroRelationFamille finds it
  // again.
  FamilleDuGenre(ANumeroSousFamille, AGenreFamille);
  SupprimerRelationFamille(NumeroRelationFamille(ANumeroSousFamille, ANumeroArticle, AGenreFamille));
}

Intf<IResultat> TServiceFamille::EnleverSousFamillesAElementDuGenre(TypeGenreFamilles AGenreFamille,
                                                                    uint32_t ANumeroArticle,
                                                                    TypeOptionOperationTableau AOption) {
  // The list of families is drawn up from the kind before any removal, so it includes families in
  // which the element is not filed; for those the removal finds no relation of the element.
  TXiFamille* familles = BaseXiKC()->XiFamille();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, familles,
                                  familles->GetFamillesDeGenre(AGenreFamille), AOption,
                                  [&](uint32_t n) { EnleverFamilleDeElement(n, AGenreFamille, ANumeroArticle); });
}

// --- sub-families

void TServiceSousFamille::DeclarerService() {
  DeclarerServiceMetier<IServiceSousFamille>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiSousFamille* sousFamilles = b->XiSousFamille();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroFamille", b->XiFamille());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", sousFamilles);
    for (const char* operation : {"ModifierNom", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroSousFamille", sousFamilles);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauSousFamilles.Elements", sousFamilles);
  });
}

void TServiceSousFamille::Creer(const std::string& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  // Checked before the record is built, so that no sub-family is created under a family that does
  // not exist.
  b->XiFamille()->VerifierArticleExiste(ANumeroFamille, false);
  TXiSousFamille* sousFamilles = b->XiSousFamille();
  TypeSousFamille sf;
  sousFamilles->InitialiserArticle(sf);
  sf.Nom = ANom;
  sf.NumeroFamille = ANumeroFamille;
  ANumeroCree = sousFamilles->Creer(sf);
}

void TServiceSousFamille::ModifierNom(uint32_t ANumeroSousFamille, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiSousFamille(), ANumeroSousFamille, true, [&](TypeSousFamille& sf) { sf.Nom = ANom; });
}

void TServiceSousFamille::Supprimer(uint32_t ANumeroSousFamille) {
  TBaseXiKC* b = BaseXiKC();
  // The deletion check comes first, then the relations and the course model references, and the
  // record last. All of it is in one transaction, so a failure at a later step also restores the
  // relations already deleted. When called from the deletion of a family, this runs inside that
  // family's transaction.
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*b->XiSousFamille(), ANumeroSousFamille);
    TXiRelationFamille* relations = b->XiRelationFamille();
    for (uint32_t r : relations->GetRelationsSousFamille(ANumeroSousFamille)) relations->SupprimerArticle(r);
    // EnleverRubriques takes a list, hence an array of one element.
    const uint32_t rubriques[] = {ANumeroSousFamille};
    ServiceDeBaseRequis<IServiceModeleCours>(b, "IServiceModeleCours")->EnleverRubriques(rubriques, OOT_AnnulerSiErreur);
    b->XiSousFamille()->SupprimerArticle(ANumeroSousFamille);
  });
}

Intf<IResultat> TServiceSousFamille::SupprimerTableau(std::span<const uint32_t> ATableauSousFamilles,
                                                      TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiSousFamille(),
                                  ATableauSousFamilles, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
