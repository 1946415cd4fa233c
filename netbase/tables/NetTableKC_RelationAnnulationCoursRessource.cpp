// "RELATIONANNULATIONCOURSRESSOURCE".
#include "netbase/tables/NetTableKC_RelationAnnulationCoursRessource.h"

#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/RequetesRessources.h"

namespace kc {

namespace {

// Both foreign keys name the class of the table they point to, which matches the tables used to
// resolve the two references below.
const TDescriptionSQL kSQLRelationAnnulationCoursRessource{"KAL_REL_ANNULCOURSRESS",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTANNULATIONCOURS", TypeColonneSQL::Reference, 0, true},
                            {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                            {"DOMAINERELATION", TypeColonneSQL::Domaine},
                            {"NUMEROORDRE", TypeColonneSQL::Integer}},
                           "PK_KAL_REL_ANNULCOURSRESS",
                           {{"FK_REL_ANCOURSRESANNULATION", "IDENTANNULATIONCOURS", "TXiAnnulationCours"},
                            {"FK_REL_ANNCOURSRESRESSOURCES", "IDENTRESSOURCE", "TXiRessource"}},
                           {}};

// Shared by the declaration and by the test in Instancier, so that the converter is registered
// only for versions in which the table exists.
const TypeVersion kPremiereVersion{10, 0, 0, 0};

}  // namespace

// Turns the two stored idents into numbers of the cancellations and resources tables. Both
// resolutions share one result, so the second still runs after a problem with the first, and the
// remaining fields are copied either way.
Intf<IResultat> TNetRelationAnnulationCoursRessource::EnregistrementVersArticle(
    const TypeNetRelationAnnulationCoursRessource& f, TypeRelationAnnulationCoursRessource& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroAnnulationCours =
      ResoudreReference(TableKC<TXiAnnulationCours>(FBaseXiKC), f.IdentAnnulationCours, true, FXi, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroOrdre = f.NumeroOrdre;
  a.DomaineRelation = f.DomaineRelation;
  return e;
}

// Reverse of the reading: numbers become idents through the same two tables. The rank is written
// as it is, since the current format stores it.
Intf<IResultat> TNetRelationAnnulationCoursRessource::ArticleVersEnregistrement(
    const TypeRelationAnnulationCoursRessource& a, TypeNetRelationAnnulationCoursRessource& f, TypeNetCommande,
    uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentAnnulationCours =
      ResoudreReferenceNumero(TableKC<TXiAnnulationCours>(FBaseXiKC), a.NumeroAnnulationCours, true, FXi, e);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.NumeroOrdre = a.NumeroOrdre;
  f.DomaineRelation = a.DomaineRelation;
  return e;
}

// Both older formats share this body, as their records are laid out alike; the flag only decides
// whether the weeks are cut. `this->` is needed because the members are reached through a base
// class that depends on the template parameter.
template <bool CouperSemaines>
Intf<IResultat> TNetRelationAnnulationCoursRessourceAncienne<CouperSemaines>::EnregistrementVersArticle(
    const TypeNetRelationAnnulationCoursRessourceAvant12_0_0& f, TypeRelationAnnulationCoursRessource& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  auto* annulations = TableKC<TXiAnnulationCours>(this->FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroAnnulationCours = ResoudreReference(annulations, f.IdentAnnulationCours, true, this->FXi, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(this->FBaseXiKC), f.IdentRessource, true, this->FXi, e);
  a.DomaineRelation = f.DomaineRelation;
  // FXi is the relations table being loaded, so it holds the links read before this one.
  auto* relations = static_cast<TXiRelationAnnulationCoursRessource*>(this->FXi);
  // Has to come after both references are resolved, as the count is looked up by their numbers.
  // With two links already present for the pair, this one gets rank 3; without a table it gets 1.
  a.NumeroOrdre =
      relations ? static_cast<int32_t>(
                      relations->GetRelationsAnnulationRessource(a.NumeroAnnulationCours, a.NumeroRessource).size()) +
                      1
                : 1;
  // Weeks 1 to 10 on a cancellation covering weeks 5 to 20 become weeks 5 to 10. The cancellation
  // must therefore be loaded before its links. Number 0 stands for an unresolved reference and
  // must not reach Donnees, so the weeks are then left as read.
  if constexpr (CouperSemaines) {
    if (annulations && a.NumeroAnnulationCours != 0)
      a.DomaineRelation = a.DomaineRelation * annulations->Donnees(a.NumeroAnnulationCours)->DomaineAnnulation;
  }
  return e;
}

// The member body is in this source file only, so both variants have to be instantiated here,
// after the definition, for other units to link against them.
template class TNetRelationAnnulationCoursRessourceAncienne<false>;
template class TNetRelationAnnulationCoursRessourceAncienne<true>;

bool TNetRelationAnnulationCoursRessource::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationAnnulationCoursRessource, structures, s);
}

// The void pointer has to be a current record; the older one lacks the rank, and its fields after
// the idents would be misread.
void TNetRelationAnnulationCoursRessource::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationAnnulationCoursRessource*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTANNULATIONCOURS", f.IdentAnnulationCours);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "DOMAINERELATION", f.DomaineRelation);
  RemplirColonne(s, "NUMEROORDRE", f.NumeroOrdre);
}

// Works on the loaded tables, not on file records: it needs the groups, their related resources
// and all the links at once, which is why it runs after the table rather than in a reader.
void TAjoutComposantesDesGroupesALAnnulation::ConvertirPostTable() {
  TBaseXiKC* base = RacineKC(FBaseXi);
  auto* ressources = TableKC<TXiRessource>(base);
  auto* relations = TableKC<TXiRelationAnnulationCoursRessource>(base);
  TRequetesRessources* requetes = base ? base->RequetesRessources() : nullptr;
  // Without one of the tables or the queries object nothing is changed and no error is raised.
  if (!ressources || !relations || !requetes) return;
  for (uint32_t groupe : ressources->GetRessourcesDeGenre(TypeGenreRessource::Groupe)) {
    const uint32_t groupes[] = {groupe};
    std::vector<uint32_t> liees = requetes->GetRessourcesLiees(groupes);
    // The group itself is taken out of the list; otherwise its own link would be found again and
    // modified, or a second one created for it.
    liees.erase(std::remove(liees.begin(), liees.end(), groupe), liees.end());
    for (uint32_t lien : relations->GetRelationsDeRessource(groupe)) {
      // Copied by value, because the Modifier and Creer calls below change the table this link
      // comes from.
      const TypeRelationAnnulationCoursRessource duGroupe = *relations->Donnees(lien);
      for (uint32_t ressource : liees) {
        // A non-zero number is the existing link of this cancellation and resource. If the group
        // has weeks 3 and 4 and the resource already has 4 and 5, the link ends with 3, 4 and 5;
        // the resource's own weeks are kept.
        if (uint32_t unique = relations->GetRelationUnique(duGroupe.NumeroAnnulationCours, ressource)) {
          TypeRelationAnnulationCoursRessource r = *relations->Donnees(unique);
          r.DomaineRelation = r.DomaineRelation + duGroupe.DomaineRelation;
          relations->Modifier(unique, r);
        } else {
          TypeRelationAnnulationCoursRessource r;
          // Gives the new article its starting values, so it must precede the assignments, which
          // would otherwise be at risk of being overwritten.
          relations->InitialiserArticle(r);
          r.NumeroAnnulationCours = duGroupe.NumeroAnnulationCours;
          r.NumeroRessource = ressource;
          r.DomaineRelation = duGroupe.DomaineRelation;
          relations->Creer(r);
        }
      }
    }
  }
}

TDeclarationTable TInstanciateurRelationAnnulationCoursRessource::Declaration(TBaseXi* base, bool composantes) {
  TDeclarationTable d;
  d.Tag = "RELATIONANNULATIONCOURSRESSOURCE";
  d.ClasseXi = &typeid(TXiRelationAnnulationCoursRessource);
  d.Courant = FabriqueNetXi<TNetRelationAnnulationCoursRessource>();
  // Bounds are exclusive and in ascending order: 10.0.0 gets the reader that cuts weeks, 11.0.5
  // the one that only ranks, and 12.0.0 the current format.
  d.Anciens = {{TypeVersion{10, 0, 1}, FabriqueNetXi<TNetRelationAnnulationCoursRessourceAvant10_0_1>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetRelationAnnulationCoursRessourceAvant12_0_0>(), nullptr}};
  d.PremiereVersion = kPremiereVersion;
  if (composantes)
    d.Convertisseurs = [base](TDictionnaireConvertisseurs& c, bool) {
      // The lambda keeps a copy of the `base` pointer and passes it to the converter, so the base
      // must outlive both.
      c.AjouterConvertisseurPostTable(
          TAjoutComposantesDesGroupesALAnnulation::kNom,
          Intf<IInterface>(static_cast<IConvertisseurPostTable*>(Nouveau<TAjoutComposantesDesGroupesALAnnulation>(base))),
          {&typeid(TXiRelationAnnulationCoursRessource)});
    };
  return d;
}

TNetXi* TInstanciateurRelationAnnulationCoursRessource::Instancier(TNetBaseTrans& base) {
  // A file without a version is treated as being of the current version. The group converter is
  // then registered for 10.0.0 up to 11.0.4, but not for 9.x, which has no such table, nor for
  // 11.0.5 and later.
  TypeVersion version = base.GetVersionFichier();
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  // Only for a file that holds the table.
  const bool composantes = version < TypeVersion{11, 0, 5} && !(version < kPremiereVersion);
  return kc::Instancier(base, Declaration(base.BaseXi(), composantes));
}

}  // namespace kc
