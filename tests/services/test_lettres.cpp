// The services of sent letters and letter templates over the real
// external-file store: creation with the document (and the names refused
// before the store writes), the deletion with and without the file on disk,
// the deletion before a date, the clearing of a deleted person, the fields
// of a new template, a document that vanished from disk, the follow-ups,
// the absences cleared of a deleted template, and the restoring of the
// shipped original.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/BaseXiKC.h"
#include "model/MessagesEnvoyes.h"
#include "placement/ResultatsBase.h"
#include "platform/Fichiers.h"
#include "services/ServiceAbsenceEleve.h"
#include "services/ServicesLettres.h"
#include "tests/services/RacineFichiersExternesEssai.h"

namespace kc::essai_lettres {

using essai_services::Issue;
using G = TypeGenreIndividu;
using C = TypeCategorieMessage;

// The exact text expected for an empty file name and for a missing stream. The other refusals in
// the creation test only have to give some non-empty text, so rewording this message breaks just
// those two cases.
constexpr const char* kContexte = "Contexte d'appel incorrect";

// Each of the two services is reached through two interfaces: the plain one for the operations and
// the Serveur one, which the tests use to read a stored document back.
class Lettres : public essai_services::RacineAvecFichiers {
 protected:
  // The base SetUp runs first because the services are registered on what it prepares. A failed
  // ASSERT here makes googletest skip the test body, so the tests use the four handles without
  // checking them.
  void SetUp() override {
    RacineAvecFichiers::SetUp();
    Service<TServiceLettreEnvoyee>();
    Service<TServiceLettreType>();
    Envoyees = Liste.GetService<IServiceLettreEnvoyee>();
    EnvoyeesServeur = Liste.GetService<IServiceLettreEnvoyeeServeur>();
    Types = Liste.GetService<IServiceLettreType>();
    TypesServeur = Liste.GetService<IServiceLettreTypeServeur>();
    ASSERT_TRUE(Envoyees && EnvoyeesServeur && Types && TypesServeur);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  // Only the file, date, target student and template vary. The recipient is a parent with number
  // 0, and the target name is "Paul Durand" whatever student is passed, which lets tests check
  // names and numbers separately. The local variable keeps the stream alive during the call.
  uint32_t Lettre(const std::string& nom, std::string_view octets, double date = 42000, uint32_t eleve = 0,
                  uint32_t modele = 0) {
    uint32_t n = 0;
    auto flux = Flux(octets);
    Envoyees->Creer(nom, flux.get(), G::GI_Parent, "M. Durand", 0, G::GI_Etudiant, "Paul Durand", "L1", eleve,
                    C::CM_Absence, TDateTime(date), "Relevé", modele, 0, {}, n);
    return n;
  }
  // The label is built from the file name, so Modele("A.rtf", ...) is labelled "Modèle A.rtf"; the
  // renaming test depends on that form.
  uint32_t Modele(const std::string& nom, std::string_view octets) {
    uint32_t n = 0;
    auto flux = Flux(octets);
    Types->Creer(nom, flux.get(), TypeOrigineCreationLettreType::OCLT_Utilisateur, "Modèle " + nom, C::CM_Divers,
                 TDateTime(41000), G::GI_Etudiant, G::GI_Etudiant, {}, n);
    return n;
  }
  // L and M look the record up again at each call, so a test sees what a service has just written.
  // They give null once the record is deleted, so numbers needed after a deletion must be read
  // before it.
  const TypeLettreEnvoyeeCP* L(uint32_t n) { return Racine->XiLettreEnvoyee()->Donnees(n); }
  const TypeLettreTypeCP* M(uint32_t n) { return Racine->XiLettreType()->Donnees(n); }
  // The path is found through the external-file record, which disappears with its letter or
  // template. Take it before deleting, or there is nothing left to look up.
  std::string CheminDe(uint32_t fichier) { return Racine->XiFichierExterne()->GetCheminComplet(fichier); }
  std::string Recupere(uint32_t modele) {
    TFluxSerialisable* lu = nullptr;
    TypesServeur->RecupererStreamFichier(modele, lu);
    // The stream handed back belongs to the caller, and this guard releases it on return. The text
    // is copied out first, and "(nul)" keeps a missing stream apart from an empty document.
    TPossede<TFluxSerialisable> garde(lu);
    return lu ? std::string(lu->Octets()) : "(nul)";
  }

  Intf<IServiceLettreEnvoyee> Envoyees;
  Intf<IServiceLettreEnvoyeeServeur> EnvoyeesServeur;
  Intf<IServiceLettreType> Types;
  Intf<IServiceLettreTypeServeur> TypesServeur;
};

TEST_F(Lettres, CreationAvecSonDocument) {
  const uint32_t eleve = Eleve("Durand");
  const uint32_t n = Lettre("Releve.pdf", "%PDF-1.4", 42000, eleve);
  ASSERT_NE(n, 0u);
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_EQ(L(n)->ProduitEnvoyeur, PNV_KC);
  EXPECT_EQ(L(n)->_GenreCible, static_cast<int32_t>(G::GI_Etudiant));
  EXPECT_EQ(L(n)->NumeroCible, eleve);
  EXPECT_EQ(L(n)->_Categorie, static_cast<int32_t>(C::CM_Absence));
  // The letter holds only the number of the external-file record; that record carries the kind and
  // the relative path. Kind 3 is expected for a letter's document, where a template's has kind 2.
  const TypeFichierExterne* f = Racine->XiFichierExterne()->Donnees(L(n)->NumeroFichierExterne);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Genre, 3u);
  EXPECT_EQ(f->CheminRelatif, "Releve.pdf");
  // The bytes are checked twice, straight from disk and then through the service, so a fault in
  // storing can be told from one in reading.
  EXPECT_EQ(platform::LireFichier(CheminDe(L(n)->NumeroFichierExterne)), "%PDF-1.4");
  TFluxSerialisable* lu = nullptr;
  EnvoyeesServeur->RecupererStreamFichier(n, lu);
  // The guard is set before the ASSERT, which leaves the function on failure and would otherwise
  // leak the stream.
  TPossede<TFluxSerialisable> garde(lu);
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(std::string(lu->Octets()), "%PDF-1.4");
}

// An empty name, no stream, a name that is not one plain name, a kind out of
// its type, a reference to nothing: refused, no record, no file anywhere.
TEST_F(Lettres, CreationsRefuseesSansRienLaisser) {
  // Nom is only the label of the trace; Fichier is the name handed to the service. Attendu is the
  // exact message, or "*" when any non-empty one will do.
  struct Cas {
    const char* Nom;
    std::string Fichier;
    bool AvecFlux;
    G Genre;
    uint32_t Entete;
    std::string Attendu;
  };
  const Cas cas[] = {
      {"nom vide", "", true, G::GI_Etudiant, 0, kContexte},
      {"sans flux", "a.pdf", false, G::GI_Etudiant, 0, kContexte},
      {"remontée", "..", true, G::GI_Etudiant, 0, "*"},
      {"sous-dossier", "..\\Base.kal", true, G::GI_Etudiant, 0, "*"},
      {"séparateur", "x/y.pdf", true, G::GI_Etudiant, 0, "*"},
      {"antislash", "sous\\y.pdf", true, G::GI_Etudiant, 0, "*"},
      {"genre hors type", "a.pdf", true, static_cast<G>(200), 0, "*"},
      {"entête inexistante", "a.pdf", true, G::GI_Etudiant, 777, "*"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto flux = Flux("contenu");
    // Starts at 99 so that the 0 expected below proves the service resets the number itself, even
    // when it refuses.
    uint32_t n = 99;
    // Issue runs the call and gives the text of its refusal, or an empty string when it succeeds.
    const std::string issue = Issue([&] {
      Envoyees->Creer(c.Fichier, c.AvecFlux ? flux.get() : nullptr, G::GI_Parent, "D", 0, c.Genre, "C", "L1", 0,
                      C::CM_Divers, TDateTime(42000), "", 0, c.Entete, {}, n);
    });
    if (c.Attendu == "*")
      EXPECT_NE(issue, "");
    else
      EXPECT_EQ(issue, c.Attendu);
    EXPECT_EQ(n, 0u);
    uint32_t m = 99;
    // Template creation is tried only where the name or the stream is at fault. It takes no header
    // and gets valid kinds here, so in the cases of kind 200 and header 777 it would receive good
    // arguments, succeed and spoil the zero counts below.
    if (c.Genre == G::GI_Etudiant && c.Entete == 0) {
      EXPECT_NE(Issue([&] {
                  Types->Creer(c.Fichier, c.AvecFlux ? flux.get() : nullptr,
                               TypeOrigineCreationLettreType::OCLT_Utilisateur, "M", C::CM_Divers, TDateTime(1),
                               G::GI_Etudiant, G::GI_Etudiant, {}, m);
                }),
                "");
      EXPECT_EQ(m, 0u);
    }
    // Counted inside the loop, so that anything left behind is reported under the case that left
    // it.
    EXPECT_EQ(Racine->XiLettreEnvoyee()->GetNbArticles(), 0);
    EXPECT_EQ(Racine->XiLettreType()->GetNbArticles(), 0);
    EXPECT_EQ(NbFichiers(), 0u);
    // The streamed part is evaluated only when the check fails, that is when the set holds
    // something, so begin() is never dereferenced on an empty set.
    EXPECT_TRUE(SurDisque().empty()) << *SurDisque().begin();
    EXPECT_FALSE(TransactionOuverte());
  }
}

TEST_F(Lettres, SuppressionAvecOuSansLeFichierSurDisque) {
  const uint32_t a = Lettre("A.pdf", "a"), b = Lettre("B.pdf", "b");
  const uint32_t fa = L(a)->NumeroFichierExterne, fb = L(b)->NumeroFichierExterne;
  const std::string cheminA = CheminDe(fa), cheminB = CheminDe(fb);
  Envoyees->Supprimer(a);
  EXPECT_EQ(L(a), nullptr);
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(fa), nullptr);
  EXPECT_FALSE(std::filesystem::exists(cheminA));

  // The call hands back the mode it replaces. The first one returns true, showing that the file is
  // deleted from disk by default; the second returns the false just set.
  bool precedent = false;
  Envoyees->ChangeModeSuppressionFichierExterne(false, precedent);
  EXPECT_TRUE(precedent);
  Envoyees->ChangeModeSuppressionFichierExterne(false, precedent);
  EXPECT_FALSE(precedent);
  Envoyees->Supprimer(b);
  EXPECT_EQ(L(b), nullptr);
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(fb), nullptr);
  // With the mode off, the letter and its external-file record are gone but the bytes stay on
  // disk.
  EXPECT_EQ(platform::LireFichier(cheminB), "b");
  EXPECT_EQ(Issue([&] { Envoyees->Supprimer(b); }), "inexistant");
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Lettres, SupprimerToutesAvantGardeLaDateLimite) {
  // The limit is strict: 41999.5, half a day before it, is deleted, while a letter dated exactly
  // 42000 stays.
  const uint32_t avant = Lettre("1.pdf", "1", 41999.5), pile = Lettre("2.pdf", "2", 42000),
                 apres = Lettre("3.pdf", "3", 42001);
  Envoyees->SupprimerToutesAvant(TDateTime(42000), OOT_ContinuerSiErreur);
  EXPECT_EQ(L(avant), nullptr);
  EXPECT_NE(L(pile), nullptr);
  EXPECT_NE(L(apres), nullptr);
  // Removes the two letters left. The file count must then be 0, which also covers the document of
  // the letter deleted by date.
  Envoyees->SupprimerToutes(OOT_ContinuerSiErreur);
  EXPECT_EQ(Racine->XiLettreEnvoyee()->GetNbArticles(), 0);
  EXPECT_EQ(NbFichiers(), 0u);
}

TEST_F(Lettres, PersonneSupprimeeEffaceeDesLettresNomsGardes) {
  const uint32_t eleve = Eleve("Durand"), autre = Eleve("Martin");
  const uint32_t sur = Lettre("1.pdf", "1", 42000, eleve), surAutre = Lettre("2.pdf", "2", 42000, autre);
  uint32_t a = 0;
  auto flux = Flux("3");
  // Created directly because Lettre always writes to a parent with number 0. Here the same student
  // is both recipient and target, and one call has to clear both numbers.
  Envoyees->Creer("3.pdf", flux.get(), G::GI_Etudiant, "Paul Durand", eleve, G::GI_Etudiant, "Paul Durand", "L1",
                  eleve, C::CM_MotDePasse, TDateTime(42000), "", 0, 0, {}, a);
  Envoyees->GererSuppressionCibleOuDestinataire(G::GI_Etudiant, eleve);
  EXPECT_EQ(L(sur)->NumeroCible, 0u);
  // The name is plain text in the letter and outlives the link, so an old letter still tells whom
  // it was about.
  EXPECT_EQ(L(sur)->NomCible, "Paul Durand");
  EXPECT_EQ(L(a)->NumeroDestinataire, 0u);
  EXPECT_EQ(L(a)->NumeroCible, 0u);
  EXPECT_EQ(L(a)->NomDestinataire, "Paul Durand");
  EXPECT_EQ(L(surAutre)->NumeroCible, autre);
  // Another kind with the same number changes nothing.
  Envoyees->GererSuppressionCibleOuDestinataire(G::GI_Enseignant, autre);
  // The kind has to match as well as the number, since a teacher and a student may carry the same
  // one.
  EXPECT_EQ(L(surAutre)->NumeroCible, autre);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Lettres, ModeleCreeEtDocumentDisparuPuisRevenu) {
  const uint32_t m = Modele("Convocation.rtf", "{\\rtf1}");
  ASSERT_NE(m, 0u);
  EXPECT_EQ(M(m)->ProduitsUtilisateurs.Octets()[0], 16);
  EXPECT_TRUE(M(m)->FichierPresent);
  EXPECT_TRUE(M(m)->EstExtrait);
  EXPECT_FALSE(M(m)->ProposeeParDefaut);
  EXPECT_EQ(M(m)->IdentLettreTypeSuivante, 0u);
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(M(m)->NumeroFichierExterne)->Genre, 2u);
  EXPECT_EQ(Recupere(m), "{\\rtf1}");

  const std::string chemin = CheminDe(M(m)->NumeroFichierExterne);
  // Renaming hides the document without touching its record, and lets the test bring the same
  // bytes back afterwards.
  const std::string cache = chemin + ".cache";
  std::filesystem::rename(chemin, cache);
  EXPECT_NE(Issue([&] { Recupere(m); }), "");
  // The failed read does two things: it raises an error and it records the file as absent. The
  // flag follows the last attempt to read, and the successful read below sets it back to true.
  EXPECT_FALSE(M(m)->FichierPresent);
  std::filesystem::rename(cache, chemin);
  EXPECT_EQ(Recupere(m), "{\\rtf1}");
  EXPECT_TRUE(M(m)->FichierPresent);
}

TEST_F(Lettres, SuivantesEtSuppressionDUnModeleSuivi) {
  const uint32_t cible = Modele("C.rtf", "c"), p1 = Modele("P1.rtf", "1"), p2 = Modele("P2.rtf", "2");
  // Follow-ups are linked by Ident and not by article number, whereas a letter refers to its
  // template by number. The deletion below has to clear both sorts of link.
  const uint32_t ident = M(cible)->Ident;
  Types->ModifierIdentLettreTypeSuivante(p1, ident);
  Types->ModifierIdentLettreTypeSuivante(p2, ident);
  // A template may follow itself (a repeated reminder).
  Types->ModifierIdentLettreTypeSuivante(cible, ident);
  // An Ident that names no template is refused; 0 clears.
  EXPECT_EQ(Issue([&] { Types->ModifierIdentLettreTypeSuivante(p1, 987654); }), "inexistant");
  // The refused change left the earlier link in place instead of clearing it.
  EXPECT_EQ(M(p1)->IdentLettreTypeSuivante, ident);
  const uint32_t lettre = Lettre("L.pdf", "l", 42000, 0, cible);
  ASSERT_EQ(L(lettre)->NumeroLettreType, cible);
  const uint32_t fichier = M(cible)->NumeroFichierExterne;
  const std::string chemin = CheminDe(fichier);

  // The template is followed by p1, p2 and itself, and is used by a letter. None of this blocks
  // the deletion: the links go back to 0, and the letter keeps the label it was created with.
  Types->Supprimer(cible);
  EXPECT_EQ(M(cible), nullptr);
  EXPECT_EQ(M(p1)->IdentLettreTypeSuivante, 0u);
  EXPECT_EQ(M(p2)->IdentLettreTypeSuivante, 0u);
  EXPECT_EQ(L(lettre)->NumeroLettreType, 0u);
  EXPECT_EQ(L(lettre)->LibelleLettreType, "Relevé");
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(fichier), nullptr);
  EXPECT_FALSE(std::filesystem::exists(chemin));
  // Clearing a link that is already 0 is accepted; an exception here would fail the test.
  Types->ModifierIdentLettreTypeSuivante(p1, 0);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Lettres, ModeleSupprimeEffaceDesAbsences) {
  // Registered for this test alone; the follow-up test deletes a template without it.
  Service<TServiceAbsenceEleve>();
  const uint32_t m = Modele("A.rtf", "a"), autre = Modele("B.rtf", "b");
  const uint32_t eleve = Eleve("Durand");
  TXiAbsenceEleve* absences = Racine->XiAbsenceEleve();
  // The student's and the guardian's template of each absence.
  struct Cas {
    uint32_t Eleve, Responsable;
    uint32_t EleveApres, ResponsableApres;
  };
  // The two roles are cleared independently: {autre, m} becomes {autre, 0} and {m, autre} becomes
  // {0, autre}. The last row does not use m, so it must come out unchanged.
  const Cas cas[] = {{m, m, 0, 0}, {autre, m, autre, 0}, {m, autre, 0, autre}, {autre, 0, autre, 0}};
  std::vector<uint32_t> numeros;
  uint32_t semaine = 1;
  for (const Cas& c : cas) {
    TypeAbsenceEleve a;
    absences->InitialiserArticle(a);
    a.NumeroEleve = eleve;
    // Each absence gets a week of its own, 1 to 4, so that those of the one student do not
    // overlap.
    a.SemaineDebut = a.SemaineFin = semaine++;
    a.PlaceFin = 10;
    a.NumeroLettreTypeEleve = c.Eleve;
    a.NumeroLettreTypeResponsable = c.Responsable;
    a.CompteurLettresEnvoyees = 2;
    numeros.push_back(absences->Creer(a));
    ASSERT_NE(numeros.back(), 0u);
  }
  // Rows 0 and 2 name m for the student, rows 0 and 1 for the guardian. Checking two of each first
  // gives meaning to the empty results at the end.
  ASSERT_EQ(absences->GetAbsencesParLettreTypeEleve(m).size(), 2u);
  ASSERT_EQ(absences->GetAbsencesParLettreTypeResponsable(m).size(), 2u);

  EXPECT_EQ(Issue([&] { Types->Supprimer(m); }), "");
  EXPECT_EQ(M(m), nullptr);
  for (size_t i = 0; i < numeros.size(); ++i) {
    SCOPED_TRACE(i);
    const TypeAbsenceEleve* a = absences->Donnees(numeros[i]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->NumeroLettreTypeEleve, cas[i].EleveApres);
    EXPECT_EQ(a->NumeroLettreTypeResponsable, cas[i].ResponsableApres);
    // The absence itself must survive: only the template numbers change, not the student or the
    // count of letters sent.
    EXPECT_EQ(a->NumeroEleve, eleve);
    EXPECT_EQ(a->CompteurLettresEnvoyees, 2);
  }
  EXPECT_TRUE(absences->GetAbsencesParLettreTypeEleve(m).empty());
  EXPECT_TRUE(absences->GetAbsencesParLettreTypeResponsable(m).empty());
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Lettres, RenommageRefuseAvantLeStockage) {
  const uint32_t m = Modele("A.rtf", "a");
  const std::string chemin = CheminDe(M(m)->NumeroFichierExterne);
  for (const std::string nom : {"", "..", "x/y.rtf", "sous\\y.rtf"}) {
    SCOPED_TRACE(nom);
    EXPECT_NE(Issue([&] { Types->ModifierNomFichier(m, nom, "Nouveau"); }), "");
    // The new label is passed in the same call as the bad name, so this shows it is not written
    // before the name is refused.
    EXPECT_EQ(M(m)->Libelle, "Modèle A.rtf");
    EXPECT_EQ(platform::LireFichier(chemin), "a");
  }
  Types->ModifierNomFichier(m, "B.rtf", "Nouveau");
  EXPECT_EQ(M(m)->Libelle, "Nouveau");
  // An accepted rename moves the document: the record has the new path, the old file is gone and
  // the content is the same.
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(M(m)->NumeroFichierExterne)->CheminRelatif, "B.rtf");
  EXPECT_FALSE(std::filesystem::exists(chemin));
  EXPECT_EQ(Recupere(m), "a");
}

TEST_F(Lettres, RestaurerLettreOriginale) {
  const uint32_t m = Modele("Original.rtf", "modifié");
  const std::string dossier = Racine->XiFichierExterne()->GetRepertoireRacine(11);
  ASSERT_FALSE(dossier.empty());
  // The folder must be absent at the start: the first refusal depends on it, and the cleanup below
  // removes the whole folder, which must therefore be one this test created.
  ASSERT_FALSE(std::filesystem::exists(dossier)) << dossier;
  EXPECT_EQ(Issue([&] { Types->RestaurerLettreOriginale(m); }),
            "Le répertoire contenant les lettres types originales n'existe pas.");
  std::filesystem::create_directories(dossier);
  // A destructor does the cleanup so that the folder also goes when the test ends early.
  struct Nettoyage {
    std::string D;
    ~Nettoyage() { std::filesystem::remove_all(D); }
  } nettoyage{dossier};
  EXPECT_EQ(Issue([&] { Types->RestaurerLettreOriginale(m); }),
            "Le modèle original de la lettre type est introuvable sur le disque.");
  // The length is given because the text holds a zero byte: without it the string would stop after
  // 7 characters instead of 12. The zero, the 0xFF byte and the line end show that the restoring
  // copies bytes and not text.
  std::string original("{\\rtf1 \x00\xff\r\n}", 12);
  // Binary mode keeps the line end as it is on Windows. The temporary stream closes at the end of
  // the statement, so the file is complete before the service reads it. The original is matched by
  // the file name of the template's document.
  std::ofstream(dossier + "/Original.rtf", std::ios::binary) << original;
  EXPECT_EQ(Issue([&] { Types->RestaurerLettreOriginale(m); }), "");
  EXPECT_EQ(Recupere(m), original);
  EXPECT_EQ(platform::LireFichier(CheminDe(M(m)->NumeroFichierExterne)), original);
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_lettres
