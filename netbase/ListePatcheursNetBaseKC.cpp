// The version patchers of a KALEIDOCHRONE base.
#include "netbase/ListePatcheursNetBaseKC.h"

#include <algorithm>
#include <set>

#include "core/crypto/LoginChiffre.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/DisponibilitesRessources.h"
#include "model/Eleves.h"
#include "model/Etablissements.h"
#include "model/Familles.h"
#include "model/LiensNotation.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/RequetesEleves.h"
#include "model/Responsables.h"
#include "model/ServicesNotation.h"
#include "model/services/Cursus_idl.h"
#include "model/services/DemiPension_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Etablissement_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Ressource_idl.h"
#include "netbase/NetBase.h"
#include "netbase/tables/GenerationMotDePasse.h"

namespace kc {

namespace {

// The service of the root's list; a missing one fails the patcher.
template <class I>
Intf<I> ServicePatch(TBaseXiKC* base, const char* nom) {
  Intf<I> service;
  // A refused request and a null answer raise alike, so callers use the result at once without
  // testing it.
  if (!GetServiceDeBase(base, service) || !service)
    throw Exception(std::string("service ") + nom + " absent de la base");
  return service;
}

// The record an item's change is about, for the journal: its table's
// class, its number and its ident.
template <class Table>
std::string Article(Table* table, uint32_t numero) {
  // Degrades piece by piece: a null table gives "?", and the ident is added only when the record
  // exists and its type has an Ident field, which is tested at compile time. Callers build the
  // text before the deletion runs, while the record can still be read. Article 12 with ident 40
  // ends in "n° 12 (ident 40)".
  std::string s = (table ? table->NomClasse() : std::string("?")) + " n° " + std::to_string(numero);
  if (table)
    if (const auto* d = table->Donnees(numero))
      if constexpr (requires { d->Ident; }) s += " (ident " + std::to_string(d->Ident) + ")";
  return s;
}

template <class Table>
std::string Articles(Table* table, const std::vector<uint32_t>& numeros) {
  // Joins the texts with ", " for a service call that handles a whole list at once; an empty list
  // gives an empty text.
  std::string s;
  for (uint32_t n : numeros) s += (s.empty() ? "" : ", ") + Article(table, n);
  return s;
}

// The numbers of a table's articles whose record satisfies the predicate.
template <class Table, class P>
std::vector<uint32_t> ArticlesOu(Table* table, P&& predicat) {
  // The numbers go into a vector of their own, so a patcher can delete articles while it walks the
  // result. A null table gives an empty list, which the patchers take as nothing to do.
  std::vector<uint32_t> numeros;
  if (!table) return numeros;
  for (uint32_t n : table->GetNumerosArticles())
    if (const auto* d = table->Donnees(n); d && predicat(*d)) numeros.push_back(n);
  return numeros;
}

}  // namespace

TListePatcheursNetBaseKC::TListePatcheursNetBaseKC(TBaseXiKC* baseXi, uint8_t produit, TypeVersion versionBase)
    : TListePatcheursNetBase(baseXi, produit, std::move(versionBase)), FBaseXiKC(baseXi) {
  // Called from a constructor, so this class's version runs even if a derived class overrides it.
  // The base class and FBaseXiKC are already set by then.
  EnregistrerPatcheurs();
}

void TListePatcheursNetBaseKC::EnregistrerPatcheurs() {
  const TypeProduitsNorvel kc{PNV_KC};
  const TypeOptionsApplicationPatch aucune;
  // Wraps a member function with its version bound. The closure keeps this, so the list object
  // must still exist when its patchers run.
  auto avant = [&](TypeVersion v, const char* nom, void (TListePatcheursNetBaseKC::*m)()) {
    AjouterPatcheur(kc, std::move(v), aucune, nom, [this, m] { (this->*m)(); });
  };
  // Goes through the overload without a version, so the patcher is not tied to the version of the
  // base.
  auto toujours = [&](const char* nom, void (TListePatcheursNetBaseKC::*m)()) {
    AjouterPatcheur(kc, aucune, nom, [this, m] { (this->*m)(); });
  };
  avant({10, 0, 0}, "ressources sans nom", &TListePatcheursNetBaseKC::PatchRessourcesSansNom);
  avant({10, 0, 0}, "matières sans libellé", &TListePatcheursNetBaseKC::PatchMatieresSansLibelle);
  avant({10, 0, 0}, "genres d'établissement sans libellé",
        &TListePatcheursNetBaseKC::PatchGenresEtablissementSansLibelle);
  avant({10, 0, 0}, "civilités sans nom", &TListePatcheursNetBaseKC::PatchCivilitesSansNom);
  toujours("relations de famille sans élément", &TListePatcheursNetBaseKC::PatchRelationsFamilleSansElement);
  toujours("apports de cursus sans quotité", &TListePatcheursNetBaseKC::PatchApportsCursusSansQuotite);
  // The registrations are not sorted by version: this 9.0.0 entry follows those of 10.0.0. Moving
  // a line changes the order of the work, not just the layout.
  avant({9, 0, 0}, "mots de passe des élèves", &TListePatcheursNetBaseKC::PatchMotsDePasseEleves);
  avant({11, 0, 0}, "liens de parties selon les élèves", &TListePatcheursNetBaseKC::PatchLiensPartiesImpliques);
  // The bounds are compared one by one. A base at 11.0.1 is before 11.0.2 and 12.0.0, so it gets
  // this patcher and the half-board one, plus the two that have no version.
  avant({11, 0, 2}, "élèves des sous-services de notation",
        &TListePatcheursNetBaseKC::PatchElevesSousServicesNotation);
  avant({11, 0, 0}, "disponibilités des parties", &TListePatcheursNetBaseKC::PatchDisponibilitesPartiesAvant11);
  avant({12, 0, 0}, "demi-pension des partitions", &TListePatcheursNetBaseKC::PatchDemiPensionPartitions);
}

// 1.
void TListePatcheursNetBaseKC::PatchRessourcesSansNom() {
  TXiRessource* ressources = FBaseXiKC->XiRessource();
  const std::vector<uint32_t> sansNom = ArticlesOu(ressources, [](const TypeRessource& r) { return r.Nom.empty(); });
  // Leaves before DebuterModifications and before a service is asked for, so a base with nothing
  // to repair is not touched. The patchers below follow the same pattern.
  if (sansNom.empty()) return;
  DebuterModifications();
  TParametresTemps* temps = FBaseXiKC->ParametresTemps();
  const int32_t places = temps->GetPlacesParSemaine();
  Intf<IServiceParametresIndispoParDefaut> parDefaut;
  for (uint32_t n : sansNom) {
    const TypeGenreRessource genre = ressources->GetGenre(n);
    // This filter concerns the defaults alone. A nameless resource of another kind skips the grid
    // but is still deleted by the last loop.
    if (genre != TypeGenreRessource::Professeur && genre != TypeGenreRessource::Classe) continue;
    const TypeGenreRessourceEx genreEx = GenreRessourceEnGenreRessourceEx(genre);
    // A new grid for each resource, so that the colours of one do not mix with those of the one
    // before.
    TVoeuxEtIndispoRessource grille(temps, FBaseXiKC->XiDisponibiliteRessource(), FBaseXiKC->RequetesRessources());
    const TypeRessourceExDomaine element{genreEx, n, DomainePlein};
    grille.RemplirVoeuxIndispoRessources({&element, 1}, DomainePlein);
    // Ascending and once each, as the places are walked.
    std::vector<int32_t> indisponibles, voeux;
    for (int32_t p = 0; p < places; ++p) {
      // Colour 0 counts as unavailable and colour 2 as a wish; other colours go in neither list.
      // Places 0 to 3 coloured 0, 1, 2, 0 give unavailable {0, 3} and wishes {2}.
      const int32_t couleur = grille.GetCouleurIndispo(p);
      if (couleur == 0) indisponibles.push_back(p);
      if (couleur == 2) voeux.push_back(p);
    }
    // Asked for at the first teacher or class, then kept. A base whose nameless resources are all
    // of other kinds does not need this service.
    if (!parDefaut)
      parDefaut = ServicePatch<IServiceParametresIndispoParDefaut>(FBaseXiKC, "IServiceParametresIndispoParDefaut");
    // The call carries the kind and not the resource's number: two nameless teachers make two
    // calls for the same kind, in list order.
    SurArticle(Article(ressources, n), [&] { parDefaut->ModifierIndispoParDefaut(genreEx, indisponibles, voeux); });
  }
  // Deletion is a second pass, once every grid has been read from the resources' own data. It is
  // tried even for a resource whose defaults were refused.
  Intf<IServiceRessource> service = ServicePatch<IServiceRessource>(FBaseXiKC, "IServiceRessource");
  for (uint32_t n : sansNom) SurArticle(Article(ressources, n), [&] { service->Supprimer(n); });
}

// 2.
void TListePatcheursNetBaseKC::PatchMatieresSansLibelle() {
  // Only a strictly empty label matches; one made of spaces is kept.
  const std::vector<uint32_t> matieres =
      ArticlesOu(FBaseXiKC->XiMatiere(), [](const TypeMatiere& m) { return m.Libelle.empty(); });
  if (matieres.empty()) return;
  DebuterModifications();
  Intf<IServiceMatiere> service = ServicePatch<IServiceMatiere>(FBaseXiKC, "IServiceMatiere");
  // This deletion answers an IResultat, so it goes through SurArticleResultat, which also sees a
  // refusal that is returned rather than raised. Services used for their exceptions alone go
  // through SurArticle.
  for (uint32_t n : matieres)
    SurArticleResultat(Article(FBaseXiKC->XiMatiere(), n), [&]() -> Intf<IResultat> { return service->Supprimer(n); });
}

// 3.
void TListePatcheursNetBaseKC::PatchGenresEtablissementSansLibelle() {
  const std::vector<uint32_t> genres =
      ArticlesOu(FBaseXiKC->XiGenreEtablissement(), [](const TypeGenreEtablissement& g) { return g.Libelle.empty(); });
  if (genres.empty()) return;
  DebuterModifications();
  Intf<IServiceEtablissement> etablissements;
  Intf<IServiceGenreEtablissement> service =
      ServicePatch<IServiceGenreEtablissement>(FBaseXiKC, "IServiceGenreEtablissement");
  for (uint32_t genre : genres) {
    // The establishments are detached first, so that the type is no longer referred to when its
    // deletion is asked for.
    for (uint32_t e : FBaseXiKC->XiEtablissement()->GetEtablissementsDuGenre(genre)) {
      if (!etablissements) etablissements = ServicePatch<IServiceEtablissement>(FBaseXiKC, "IServiceEtablissement");
      SurArticle(Article(FBaseXiKC->XiEtablissement(), e), [&] { etablissements->ModifierGenreEtablissement(e, 0); });
    }
    // A refusal above skips that establishment alone; the deletion of the type is still attempted,
    // and the service decides.
    SurArticle(Article(FBaseXiKC->XiGenreEtablissement(), genre), [&] { service->Supprimer(genre); });
  }
}

// 4.
void TListePatcheursNetBaseKC::PatchCivilitesSansNom() {
  const std::vector<uint32_t> civilites =
      ArticlesOu(FBaseXiKC->XiCivilite(), [](const TypeCivilite& c) { return c.Nom.empty(); });
  if (civilites.empty()) return;
  DebuterModifications();
  Intf<IServiceEleve> eleves;
  Intf<IServiceResponsable> responsables;
  Intf<IServiceProfesseur> professeurs;
  Intf<IServiceCivilite> service = ServicePatch<IServiceCivilite>(FBaseXiKC, "IServiceCivilite");
  // A title can be held in three tables. Each holder is set to title 0 before the title itself is
  // deleted, and each service is asked for at its first holder, then reused for the following
  // titles.
  for (uint32_t civilite : civilites) {
    for (uint32_t n : FBaseXiKC->XiEleve()->GetElevesDeCivilite(civilite)) {
      if (!eleves) eleves = ServicePatch<IServiceEleve>(FBaseXiKC, "IServiceEleve");
      SurArticle(Article(FBaseXiKC->XiEleve(), n), [&] { eleves->ModifierCivilite(n, 0); });
    }
    for (uint32_t n : FBaseXiKC->XiResponsable()->GetResponsablesDeCivilite(civilite)) {
      if (!responsables) responsables = ServicePatch<IServiceResponsable>(FBaseXiKC, "IServiceResponsable");
      SurArticle(Article(FBaseXiKC->XiResponsable(), n), [&] { responsables->ModifierCivilite(n, 0); });
    }
    // Teachers are articles of the resource table, so the journal names them from XiRessource
    // although the change goes through the teachers' service.
    for (uint32_t n : FBaseXiKC->XiRessource()->GetProfesseursDeCivilite(civilite)) {
      if (!professeurs) professeurs = ServicePatch<IServiceProfesseur>(FBaseXiKC, "IServiceProfesseur");
      SurArticle(Article(FBaseXiKC->XiRessource(), n), [&] { professeurs->ModifierCivilite(n, 0); });
    }
    SurArticle(Article(FBaseXiKC->XiCivilite(), civilite), [&] { service->Supprimer(civilite); });
  }
}

// 5.
void TListePatcheursNetBaseKC::PatchRelationsFamilleSansElement() {
  const std::vector<uint32_t> relations =
      ArticlesOu(FBaseXiKC->XiRelationFamille(), [](const TypeRelationFamille& r) { return r.NumeroElement == 0; });
  if (relations.empty()) return;
  DebuterModifications();
  Intf<IServiceFamille> service = ServicePatch<IServiceFamille>(FBaseXiKC, "IServiceFamille");
  // One call carries the whole list, so the journal text names every relation in it.
  // OOT_ContinuerSiErreur asks the service to go on past a relation it cannot delete.
  SurArticleResultat(Articles(FBaseXiKC->XiRelationFamille(), relations), [&]() -> Intf<IResultat> {
    return service->SupprimerTableauRelationsFamille(relations, OOT_ContinuerSiErreur);
  });
}

// 6.
void TListePatcheursNetBaseKC::PatchApportsCursusSansQuotite() {
  const std::vector<uint32_t> apports =
      ArticlesOu(FBaseXiKC->XiApportCursus(), [](const TypeApportCursus& a) { return a.QuotiteMatiere == 0; });
  if (apports.empty()) return;
  DebuterModifications();
  // Both services are obtained before the loop: if one is missing, the patcher fails before a
  // contribution has lost its personalisations.
  Intf<IServiceRessourceCursus> ressources = ServicePatch<IServiceRessourceCursus>(FBaseXiKC, "IServiceRessourceCursus");
  Intf<IServiceMatiereCursus> matieres = ServicePatch<IServiceMatiereCursus>(FBaseXiKC, "IServiceMatiereCursus");
  for (uint32_t n : apports) {
    // Built once, while the record is there, and shared by the two steps. The personalisations go
    // first because they hang on the contribution; the removal is tried even if that first step is
    // refused.
    const std::string article = Article(FBaseXiKC->XiApportCursus(), n);
    SurArticleResultat(article, [&]() -> Intf<IResultat> {
      return ressources->EnleverToutesLesPersonnalisationsDApportCursus(n, OOT_ContinuerSiErreur);
    });
    SurArticle(article, [&] { matieres->EnleverApportCursus(n); });
  }
}

// 7.
void TListePatcheursNetBaseKC::PatchMotsDePasseEleves() {
  // No predicate here: all the students are taken, whatever their present password.
  const std::vector<uint32_t> eleves = FBaseXiKC->XiEleve()->GetNumerosArticles();
  if (eleves.empty()) return;
  DebuterModifications();
  Intf<IServiceEleve> service = ServicePatch<IServiceEleve>(FBaseXiKC, "IServiceEleve");
  for (uint32_t n : eleves) {
    std::string clair;
    // Drawn inside the loop, so that each student gets a password of his own.
    GenererMotDePasse(FBaseXiKC, clair);
    TypeMotDePasseChiffre motDePasse;
    motDePasse.SetValeurEnClair(clair);
    // Called directly and not through SurArticle: an exception leaves the loop and fails the whole
    // patcher instead of skipping one student. The journal line below is therefore reached only
    // when the loop has run to its end.
    service->ModifierMotDePasse(n, motDePasse, false);
  }
  // A trace of what was done, never a password.
  JournaliserAnomalieBase("Correctif de version : mots de passe réinitialisés",
                          "Correctif \"mots de passe des élèves\" : " + std::to_string(eleves.size()) +
                              " mot(s) de passe d'étudiant réinitialisé(s)");
}

// 8.
void TListePatcheursNetBaseKC::PatchLiensPartiesImpliques() {
  TXiLiensPartie* liens = FBaseXiKC->XiLiensPartie();
  TXiRessource* ressources = FBaseXiKC->XiRessource();
  TXiRelationRessourcePartition* partitions = FBaseXiKC->XiRelationRessourcePartition();
  const bool autresClasses = FBaseXiKC->ParametresConfiguration()->GetLienSelonElevesAutresClasses();
  // A part's parent is the class of its partition; any other resource is its
  // own parent.
  auto parent = [&](uint32_t r) {
    const uint32_t classe = partitions->GetNumeroClasse(r);
    return classe != 0 ? classe : r;
  };
  // A number without a record is of no kind, so it passes for neither an option nor a tutorial
  // group.
  auto estGenre = [&](uint32_t r, TypeGenreRessource g) {
    const TypeRessource* d = ressources->Donnees(r);
    return d && d->Genre == g;
  };
  // A link is deleted only if it gets through all the tests below; each continue keeps it.
  for (uint32_t n : liens->GetNumerosArticles()) {
    const TypeLiensPartie* l = liens->Donnees(n);
    if (!l) continue;
    const uint32_t r1 = l->NumeroRessource1, r2 = l->NumeroRessource2;
    // An option on either side is enough to keep the link.
    if (estGenre(r1, TypeGenreRessource::Option) || estGenre(r2, TypeGenreRessource::Option)) continue;
    const uint32_t p1 = parent(r1), p2 = parent(r2);
    // Tutorial groups of one class but of different partitions keep their link. With class 5 split
    // into parts 51 and 52 by one partition and 61 by another, 51-61 stays, while 51-52 goes on to
    // the next tests.
    if (p1 == p2 && estGenre(r1, TypeGenreRessource::TD) && estGenre(r2, TypeGenreRessource::TD) &&
        partitions->GetNumeroPartition(r1) != partitions->GetNumeroPartition(r2))
      continue;
    // Which setting decides depends on the parents: across classes it is the general one, within a
    // class the class's own LiensSelonEleves. Class 5 and its part 51 both have parent 5, so they
    // fall in the second case.
    if (p1 != p2) {
      if (!autresClasses) continue;
    } else {
      const TypeRessource* d = ressources->Donnees(p1);
      if (!d || !d->LiensSelonEleves) continue;
    }
    // Without a common student nothing implies the link, so it has to stay as stored.
    if (!FBaseXiKC->RequetesEleves()->ExisteEleveCommun(r1, r2, 0)) continue;
    // Called just before each deletion rather than once at the top, so a base where no link
    // qualifies is left unmodified. The deletion then goes straight to the table, not through a
    // service.
    DebuterModifications();
    liens->SupprimerArticle(n);
  }
}

// 9.
void TListePatcheursNetBaseKC::PatchElevesSousServicesNotation() {
  auto* relations = FBaseXiKC->XiRelationEleveServiceNotation();
  auto* periodes = FBaseXiKC->XiRelationPeriodeNotationServiceNotation();
  auto* services = FBaseXiKC->XiRelationServicesNotation();
  for (uint32_t n : relations->GetNumerosArticles()) {
    const TypeRelationEleveServiceNotation* r = relations->Donnees(n);
    if (!r) continue;
    // Goes from the student's link to the period's link, then to the service and its parent. If
    // the service is 8 with parent 3 the link is deleted; if it is 3 with parent 0 it stays.
    const TypeRelationPeriodeNotationServiceNotation* p = periodes->Donnees(r->NumeroRelationPeriodeNotationService);
    // A link whose period record cannot be found is kept, since nothing shows that it belongs to a
    // sub-service.
    if (!p || services->GetServicePere(p->NumeroServiceNotation) == 0) continue;
    DebuterModifications();
    relations->SupprimerArticle(n);
  }
}

// 10.
void TListePatcheursNetBaseKC::PatchDisponibilitesPartiesAvant11() {
  const std::vector<uint32_t> parties = ArticlesOu(FBaseXiKC->XiRessource(), [](const TypeRessource& r) {
    return r.Genre == TypeGenreRessource::TD || r.Genre == TypeGenreRessource::Option;
  });
  if (parties.empty()) return;
  DebuterModifications();
  Intf<IServiceRessource> service = ServicePatch<IServiceRessource>(FBaseXiKC, "IServiceRessource");
  for (uint32_t partie : parties)
    SurArticleResultat(Article(FBaseXiKC->XiRessource(), partie), [&]() -> Intf<IResultat> {
      // Read inside the guarded call, so an exception raised while looking up the class costs this
      // group alone. The class is the source and the group the target.
      const uint32_t classe = FBaseXiKC->XiRelationRessourcePartition()->GetNumeroClasse(partie);
      return service->DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0(classe, partie);
    });
}

// 11.
void TListePatcheursNetBaseKC::PatchDemiPensionPartitions() {
  TypeGenresRessourcesEx genres = FBaseXiKC->ParametresDemiPension()->GetGenresRessources();
  // Only a set with classes and without partitions is changed: {ClasseEx} becomes {ClasseEx,
  // PartitionEx}. A second run finds both and does nothing.
  if (!genres.Contient(ClasseEx) || genres.Contient(PartitionEx)) return;
  genres.Inclure(PartitionEx);
  DebuterModifications();
  // The set was edited as a local copy and takes effect here. The call is not wrapped, so a
  // refusal that raises fails the patcher.
  ServicePatch<IServiceDemiPension>(FBaseXiKC, "IServiceDemiPension")->ModifierGenresRessources(genres);
}

}  // namespace kc
