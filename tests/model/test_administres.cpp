/*
 * Checks how a party, either a user or a group, is stored in bytes, ordered, labelled, converted
 * between its record number and its Ident, and kept from deletion while something refers to it.
 * The first tests work on plain values, those on CopiesAdministrees use two groups and one user
 * created by the fixture, and the server test installs a users base of its own. The use checks at
 * the end go through tables of cases: each case adds one reference to a user, the predicates are
 * asked, and the function returned by the case takes the reference away again.
 */
#include "model/Administres.h"
#include "model/RequetesAdministre.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <string>

#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_administres {

using namespace kc;

namespace {

using GA = TypeGenreAdministre;

// A null result means success and gives an empty text, so a test that expects a message fails with
// a readable difference instead of dereferencing null.
std::string Message(const Intf<IResultat>& e) { return e ? e->GetMessage() : std::string(); }

TEST(Administres, FormeStockeeSurCinqOctets) {
  const TypeNetAdministre v{GA::User, 0x04030201u};
  std::array<uint8_t, 5> octets{};
  EcrireNetAdministre(v, octets);
  // The genre takes the first byte and the Ident the other four, lowest byte first: 0x04030201 is
  // stored as 01 02 03 04.
  EXPECT_EQ(octets, (std::array<uint8_t, 5>{1, 0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(LireNetAdministre(octets), v);
  // A stored genre may be any byte; it reads back as it was.
  const std::array<uint8_t, 5> horsBornes{7, 0xFF, 0, 0, 0x80};
  // The last byte, 0x80, lands in the top bits, so the Ident must be treated as unsigned to read
  // back as 0x800000FF.
  const TypeNetAdministre lu = LireNetAdministre(horsBornes);
  EXPECT_EQ(static_cast<uint8_t>(lu.Genre), 7);
  EXPECT_EQ(lu.IdentAdministre, 0x800000FFu);
}

TEST(Administres, SerialisationChampParChamp) {
  TMemoryStream flux;
  TypeNetAdministre v{GA::Grp, 123456789u};
  {
    // The first argument of Serialiser chooses the direction: 0 writes, 1 reads. The inner block
    // ends the writing formatter's life before the stream is measured and rewound.
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    TTraitsChamp<TypeNetAdministre>::Serialiser(0, v, *f);
  }
  EXPECT_EQ(flux.GetSize(), 5);
  flux.SetPosition(0);
  // Both fields start out different from v, so equality at the end proves that each was read.
  TypeNetAdministre relu{GA::User, 0};
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  TTraitsChamp<TypeNetAdministre>::Serialiser(1, relu, *f);
  EXPECT_EQ(relu, v);
}

TEST(Administres, ComparaisonEtLibelles) {
  const auto cmp = TComparerAdministre::GetComparateur();
  EXPECT_EQ(cmp({GA::Grp, 9}, {GA::User, 1}), -1);  // every group before every user
  EXPECT_EQ(cmp({GA::User, 1}, {GA::Grp, 9}), 1);
  EXPECT_EQ(cmp({GA::User, 2}, {GA::User, 3}), -1);
  EXPECT_EQ(cmp({GA::User, 3}, {GA::User, 3}), 0);
  std::string t = "inchangé";
  LibelleGenreAdministre(GA::Grp, t);
  EXPECT_EQ(t, "Groupe utilisateur");
  LibelleGenreAdministre(GA::User, t);
  EXPECT_EQ(t, "Utilisateur");
  LibelleGenreAdministre(static_cast<GA>(2), t);
  EXPECT_EQ(t, "Utilisateur");
}

struct CopiesAdministrees : ::testing::Test, essai::TBaseEssai {
  uint32_t profs = 0, admins = 0, dupont = 0;
  CopiesAdministrees() {
    // 40 and 41 are the Idents that GetCopieDeGroupe searches by, not the record numbers returned
    // here. The groups come first because Dupont's copy needs the number of profs.
    profs = Groupe("Professeurs", 40);
    admins = Groupe("Administration", 41);
    dupont = Copie("Dupont", 5, profs);
  }
};

TEST_F(CopiesAdministrees, CopiesDeGroupes) {
  // Two copies may share an Ident, and here their names differ only in case. The lookup still has
  // to settle on one of them.
  const uint32_t autreProfs = Groupe("professeurs", 40);
  EXPECT_EQ(groupes->GetCopieDeGroupe(40), profs);  // the first in index order
  EXPECT_NE(autreProfs, profs);
  EXPECT_EQ(groupes->GetCopieDeGroupe(99), 0u);
  EXPECT_EQ(groupes->GetCopieDeGroupeDeNom("Administration"), admins);
  EXPECT_EQ(groupes->GetCopieDeGroupeDeNom(""), 0u);
  EXPECT_EQ(groupes->GetCopieDeGroupeDeNom("Inconnu"), 0u);
}

TEST_F(CopiesAdministrees, ConversionsAllerRetour) {
  auto& q = *requetesAdministreUtilisateur;
  for (TypeAdministre a : {TypeAdministre{GA::User, dupont}, TypeAdministre{GA::Grp, admins}}) {
    TypeNetAdministre net;
    Intf<IResultat> erreur;
    q.AdministreVersIdent(a, net, erreur);
    EXPECT_FALSE(erreur);
    EXPECT_EQ(net.Genre, a.Genre);
    // A failed conversion leaves Ident 0, so a non-zero value shows that the copy was really
    // found.
    EXPECT_NE(net.IdentAdministre, 0u);
    TypeAdministre relu;
    q.AdministreDepuisIdent(net, relu, erreur);
    EXPECT_FALSE(erreur);
    EXPECT_EQ(relu, a);
  }
}

TEST_F(CopiesAdministrees, ConversionsEnEchec) {
  auto& q = *requetesAdministreUtilisateur;
  // The starting values are there to be overwritten: on failure net takes the genre that was asked
  // for and Ident 0, so neither Grp nor 77 survives.
  TypeNetAdministre net{GA::Grp, 77};
  Intf<IResultat> erreur;
  q.AdministreVersIdent({GA::User, 999}, net, erreur);
  EXPECT_EQ(Message(erreur), "Numero d'administré invalide !");
  EXPECT_EQ(net, (TypeNetAdministre{GA::User, 0}));
  // dupont exists, but the genre is checked as well. The bad value 5 appears in the message and is
  // still copied to net.
  q.AdministreVersIdent({static_cast<GA>(5), dupont}, net, erreur);
  EXPECT_EQ(Message(erreur), "Valeur hors bornes TypeGenreAdministre (5)");
  EXPECT_EQ(static_cast<int>(net.Genre), 5);
  EXPECT_EQ(net.IdentAdministre, 0u);

  TypeAdministre a{GA::User, 12};
  q.AdministreDepuisIdent({static_cast<GA>(2), 1}, a, erreur);
  EXPECT_EQ(Message(erreur), "Valeur hors bornes TypeGenreAdministre (2)");
  EXPECT_EQ(a.NumeroAdministre, 0u);
  // An Ident no article bears: number 0, no error.
  q.AdministreDepuisIdent({GA::Grp, 9999}, a, erreur);
  // erreur still held the message of the previous call, so this also shows that a call without
  // error clears it.
  EXPECT_FALSE(erreur);
  EXPECT_EQ(a, (TypeAdministre{GA::Grp, 0}));
}

TEST_F(CopiesAdministrees, NomsEtUtilisateur) {
  auto& q = *requetesAdministreUtilisateur;
  std::string nom;
  q.GetNomAdministre({GA::User, dupont}, nom);
  EXPECT_EQ(nom, "Dupont");
  q.GetNomAdministre({GA::Grp, profs}, nom);
  EXPECT_EQ(nom, "Professeurs");
  // Unlike the conversions, which report through erreur, the name lookup throws for an unknown
  // number.
  EXPECT_THROW(q.GetNomAdministre({GA::User, 999}, nom), EExceptionArticleInexistant);
  EXPECT_TRUE(TRequetesAdministreUtilisateur::EstUtilisateur({GA::User, dupont}, dupont));
  EXPECT_FALSE(TRequetesAdministreUtilisateur::EstUtilisateur({GA::Grp, dupont}, dupont));
  // The sum is just a number other than dupont, as long as profs is not 0.
  EXPECT_FALSE(TRequetesAdministreUtilisateur::EstUtilisateur({GA::User, dupont}, profs + dupont));
}

TEST(Administres, GroupeSurServeurCourant) {
  // No users base: nobody has a group.
  EXPECT_EQ(TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(1), 0u);
  // From here on a users base is installed, which the static lookup relies on; the check above
  // must therefore stay before this declaration.
  essai::TBaseUtilisateursInstallee base;
  const uint32_t superviseur = base.Utilisateur("root");
  const uint32_t affecte = base.Utilisateur("paul");
  const uint32_t ailleurs = base.Utilisateur("zoe");
  base.Recherche().FUtilisateurs->NumeroSuperviseur = superviseur;
  const uint32_t g = base.Groupe("Saisie", TypeGenreAutorisation::GA_Modif);
  base.Affecter(superviseur, g, 1);
  base.Affecter(affecte, g, 1);
  base.Affecter(ailleurs, g, 2);  // another data server
  // root and paul have the same group on server 1, yet root gets 0: being the supervisor outweighs
  // the assignment.
  EXPECT_EQ(TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(superviseur), 0u);
  EXPECT_EQ(TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(affecte), g);
  EXPECT_EQ(TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(ailleurs), 0u);
}

// --- use checks

// A record of the table, from its defaults, changed by `regler`, created;
// answers a deletion of it.
template <class T, class R, class F>
std::function<void()> Creer(T& table, F regler) {
  R r;
  table.InitialiserArticle(r);
  regler(r);
  const uint32_t n = table.Creer(r);
  // n is copied because it dies with this call, while the table is held by reference and must
  // outlive the returned function.
  return [&table, n] { table.SupprimerArticle(n); };
}

TEST_F(CopiesAdministrees, ProprietaireParChaqueTable) {
  auto& q = *requetesAdministre;
  const uint32_t x = Copie("Proprio");
  // Each entry is a function that creates its record only when the loop calls it, so the rows do
  // not overlap. Course models name their owner in ProprietaireModele, the other tables in
  // Proprietaire.
  const std::pair<const char*, std::function<std::function<void()>()>> cas[] = {
      {"matières", [&] { return Creer<TXiMatiere, TypeMatiere>(*matieres, [&](auto& r) { r.Libelle = "Physique"; r.Proprietaire = x; }); }},
      {"ressources", [&] { return Creer<TXiRessource, TypeRessource>(*ressources, [&](auto& r) { r.Nom = "B12"; r.Proprietaire = x; }); }},
      {"étudiants", [&] { return Creer<TXiEleve, TypeEleve>(*eleves, [&](auto& r) { r.Nom = "Martin"; r.Proprietaire = x; }); }},
      {"cours", [&] { return Creer<TXiCours, TypeCours>(*cours, [&](auto& r) { r.NumeroMatiere = matiere; r.Proprietaire = x; }); }},
      {"calendriers", [&] { return Creer<TXiCalendrier, TypeCalendrier>(*calendriers, [&](auto& r) { r.Libelle = "Semestres"; r.Proprietaire = x; }); }},
      {"cursus", [&] { return Creer<TXiCursus, TypeCursus>(*cursus, [&](auto& r) { r.Libelle = "Licence"; r.Proprietaire = x; }); }},
      {"familles", [&] { return Creer<TXiFamille, TypeFamille>(*familles, [&](auto& r) { r.Nom = "Filières"; r.Proprietaire = x; }); }},
      {"modèles", [&] { return Creer<TXiModeleCours, TypeModeleCours>(*modeles, [&](auto& r) { r.Nom = "TP"; r.ProprietaireModele = x; }); }},
      {"modules", [&] { return Creer<TXiModule, TypeModule>(*modules, [&](auto& r) { r.Libelle = "UE1"; r.Proprietaire = x; }); }},
  };
  for (const auto& [table, creer] : cas) {
    SCOPED_TRACE(table);
    // From the second row on, this also proves that the previous deletion removed the last trace
    // of ownership.
    EXPECT_FALSE(q.EstProprietaire(x));
    const std::function<void()> defaire = creer();
    EXPECT_TRUE(q.EstProprietaire(x));
    EXPECT_TRUE(q.EstUtilise(x));
    EXPECT_FALSE(q.UtilisateurSupprimable(x));
    // Owning a record and taking part in a request or course are separate answers; either one is
    // enough to block deletion.
    EXPECT_FALSE(q.EstIntervenant(x));
    defaire();
  }
  EXPECT_TRUE(q.UtilisateurSupprimable(x));
}

TEST_F(CopiesAdministrees, IntervenantParChaqueRole) {
  using D = TypeDemandeurDemandeReservation;
  auto& q = *requetesAdministre;
  const uint32_t x = Copie("Intervenant");
  const uint32_t k = Cours();
  const TypeModifiant parX{TypeGenreModifiant::dmUtilisateur, x};
  auto demandeAvec = [&](auto regler) {
    // regler is a parameter that is gone by the time the case runs, so it is captured by copy; the
    // locals of the test outlive the loop and can be captured by reference.
    return [&, regler] {
      const uint32_t d = Demande(k, essai::Semaines(1, 2));
      // The change is made on a copy and handed to Modifier, so that it passes through the table
      // instead of altering the stored record directly.
      TypeDemandeReservation r = *demandes->Donnees(d);
      regler(r);
      demandes->Modifier(d, r);
      return std::function<void()>([&, d] { demandes->SupprimerArticle(d); });
    };
  };
  auto coursAvec = [&](TypeModifiant TypeCours::*champ) {
    return [&, champ] {
      ModifierCours(k, [&](TypeCours& c) { c.*champ = parX; });
      // The course k serves both rows, so undoing resets the field to an empty TypeModifiant and
      // leaves the course in place.
      return std::function<void()>([&, champ] { ModifierCours(k, [&](TypeCours& c) { c.*champ = TypeModifiant{}; }); });
    };
  };
  const std::pair<const char*, std::function<std::function<void()>()>> cas[] = {
      {"dernier modifiant", coursAvec(&TypeCours::DernierModifiant)},
      {"créateur", coursAvec(&TypeCours::Createur)},
      {"demandeur", demandeAvec([&](TypeDemandeReservation& r) { r.NumeroDemandeur = x; })},
      {"traitant", demandeAvec([&](TypeDemandeReservation& r) {
         // TraiteePar is only a number; the genre beside it says that it designates a user copy,
         // so the two are set together.
         r.GenreTraiterPar = D::ddrUtilisateur;
         r.TraiteePar = x;
       })},
      {"transféreur", demandeAvec([&](TypeDemandeReservation& r) { r.TransfererPar = x; })},
      {"destinataire", [&] {
         const uint32_t d = Demande(k, essai::Semaines(1, 2));
         const uint32_t r = Destinataire(d, GA::User, x);
         return std::function<void()>([&, d, r] {
           // The recipient refers to the request, so it is removed first, in the reverse order of
           // creation.
           destinataires->SupprimerArticle(r);
           demandes->SupprimerArticle(d);
         });
       }},
  };
  for (const auto& [role, poser] : cas) {
    SCOPED_TRACE(role);
    EXPECT_FALSE(q.EstIntervenant(x));
    const std::function<void()> defaire = poser();
    EXPECT_TRUE(q.EstIntervenant(x));
    EXPECT_FALSE(q.UtilisateurSupprimable(x));
    EXPECT_FALSE(q.EstProprietaire(x));
    defaire();
  }
  EXPECT_TRUE(q.UtilisateurSupprimable(x));
  // A teacher who requests is no user copy.
  Demande(k, essai::Semaines(1, 2), D::ddrProfesseur, Ressource(TypeGenreRessource::Professeur, "Prof"));
  EXPECT_FALSE(q.EstIntervenant(x));
}

TEST_F(CopiesAdministrees, GroupeSupprimable) {
  auto& q = *requetesAdministre;
  const uint32_t vide = Groupe("Vide");
  EXPECT_TRUE(q.GroupeSupprimable(vide));
  EXPECT_FALSE(q.GroupeSupprimable(profs));  // Dupont belongs to it
  // profs receives no request, so the refusal just above comes from its member alone. vide shows
  // the opposite case below: no member, but one request addressed to it.
  EXPECT_FALSE(q.EstGroupeDestinataire(profs));
  const uint32_t d = Demande(Cours(), essai::Semaines(1, 2));
  Destinataire(d, GA::Grp, vide);
  EXPECT_TRUE(q.EstGroupeDestinataire(vide));
  EXPECT_FALSE(q.GroupeSupprimable(vide));
  // A user copy of the same number is another party.
  EXPECT_FALSE(q.EstIntervenant(vide));
}

}  // namespace

}  // namespace essai_model_administres
