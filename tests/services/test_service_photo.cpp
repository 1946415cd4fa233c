// Photos of teachers and students through the real store: creation and
// attachment, replacement (with the right asked from outside), deletion,
// and the batch reading whose layout a Python reader checks.
#include <cstdio>
#include <fstream>

#include "app/JournalEvenements.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Professeurs.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceEleve.h"
#include "services/ServicePhoto.h"
#include "services/ServiceProfesseur.h"
#include "tests/model/JournauxEssai.h"
#include "tests/services/RacineFichiersExternesEssai.h"

namespace kc::essai_photos {

using essai_services::Refus;
using G = TypeGenreIndividu;

// The right is read through a pointer at the moment of each check, so flipping the fixture's one
// bool takes effect on the next call without rebuilding the service. Autorise starts null and is
// dereferenced unchecked: it must be set before an operation that asks for a right.
class TServiceEleveDroits : public TServiceEleve {
 public:
  using TServiceEleve::TServiceEleve;
  bool* Autorise = nullptr;

 protected:
  bool PossedeDroit(TypeDroitPersonne) override { return *Autorise; }
};

class TServiceProfesseurDroits : public TServiceProfesseur {
 public:
  using TServiceProfesseur::TServiceProfesseur;
  bool* Autorise = nullptr;

 protected:
  bool PossedeDroit(TypeDroitRessource) override { return *Autorise; }
};

// The override ignores the kind it is asked about. With the flag true, a parent or staff number
// that is still refused was therefore stopped by something other than this hook.
class TServicePhotoDroits : public TServicePhoto {
 public:
  using TServicePhoto::TServicePhoto;
  bool* Autorise = nullptr;

 protected:
  bool PeutModifierIndividus(TypeGenreIndividu) override { return *Autorise; }
};

class Photos : public essai_services::RacineAvecFichiers {
 protected:
  // The base SetUp comes first because Liste and the services depend on it, and the interfaces are
  // asked for only once the three services are in place. All three receive the same address, so
  // one assignment to Autorise changes them together. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override {
    RacineAvecFichiers::SetUp();
    Service<TServiceEleveDroits>()->Autorise = &Autorise;
    Service<TServiceProfesseurDroits>()->Autorise = &Autorise;
    Service<TServicePhotoDroits>()->Autorise = &Autorise;
    Service_ = Liste.GetService<IServicePhoto>();
    Lecture = Liste.GetService<IServicePhotoServeur>();
    ASSERT_TRUE(Service_ && Lecture);
  }
  // The interface references are dropped before the base takes down the services they refer to.
  void TearDown() override {
    Service_ = nullptr;
    Lecture = nullptr;
    RacineAvecFichiers::TearDown();
  }
  // Returns the article number, which the service's calls take. It is not the Ident, which names
  // the photo's file and appears in the batch.
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  uint32_t Ressource(const std::string& nom, TypeGenreRessource genre) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserArticle(r);
    r.Genre = genre;
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  // These four helpers dereference the record directly, so the number must exist. A NumeroPhoto of
  // 0 means no photo.
  uint32_t PhotoEleve(uint32_t n) { return Racine->XiEleve()->Donnees(n)->NumeroPhoto; }
  uint32_t PhotoRessource(uint32_t n) { return Racine->XiRessource()->Donnees(n)->NumeroPhoto; }
  uint32_t IdentEleve(uint32_t n) { return Racine->XiEleve()->Donnees(n)->Ident; }
  uint32_t IdentRessource(uint32_t n) { return Racine->XiRessource()->Donnees(n)->Ident; }
  // The service gets a bare pointer. The temporary holder returned by Flux lives until the end of
  // the full expression, hence through the whole call.
  void Creer(uint32_t n, G genre, std::string_view octets) {
    Service_->CreerEtAffecterPhotoIndividu(n, genre, Flux(octets).get());
  }
  // What LirePhotoIndividu gives: "(nul)" for no stream.
  std::string Lue(uint32_t n, G genre) {
    // The pointer starts null so that a reader which sets nothing can be told from one which gives
    // an empty stream: the first yields "(nul)", the second "". The caller owns the stream
    // received, and garde releases it after the bytes are copied.
    TFluxSerialisable* f = nullptr;
    Lecture->LirePhotoIndividu(n, genre, f);
    TPossede<TFluxSerialisable> garde(f);
    return f ? std::string(f->Octets()) : "(nul)";
  }
  std::string Lot(std::vector<uint32_t> numeros, G genre) {
    TFluxSerialisable* f = nullptr;
    Lecture->LirePhotosIndividus(numeros, genre, f);
    TPossede<TFluxSerialisable> garde(f);
    return f ? std::string(f->Octets()) : "(nul)";
  }

  bool Autorise = true;
  Intf<IServicePhoto> Service_;
  Intf<IServicePhotoServeur> Lecture;
};

// The stream read back by Python's struct module, as a client would.
std::string LuParPython(const std::string& octets, const std::string& dossier) {
  const std::string fichier = dossier + "/lot.bin";
  // The unnamed ofstream is destroyed at the end of the statement, which flushes and closes the
  // file before Python opens it.
  std::ofstream(fichier, std::ios::binary) << octets;
  // The script expects a little-endian signed 32-bit count, then for each photo an unsigned 32-bit
  // identifier, a signed 32-bit length and that many bytes, without padding. It prints the count,
  // one identifier:length:hex group per photo, then "fin" if the bytes are used up exactly or
  // "reste" with the number left over. One photo "JPEG" under identifier 5 prints "1 5:4:4a504547
  // fin".
  const std::string script =
      "import struct,sys\n"
      "d=open(sys.argv[1],'rb').read()\n"
      "(n,)=struct.unpack_from('<i',d,0);p=4;r=[str(n)]\n"
      "for _ in range(n):\n"
      "  i,l=struct.unpack_from('<Ii',d,p);p+=8;r.append('%d:%d:%s'%(i,l,d[p:p+l].hex()));p+=l\n"
      "r.append('fin' if p==len(d) else 'reste %d'%(len(d)-p))\n"
      "print(' '.join(r))\n";
  std::ofstream(dossier + "/lire.py") << script;
  const std::string commande = "/usr/bin/python3 " + dossier + "/lire.py " + fichier;
  FILE* p = ::popen(commande.c_str(), "r");
  if (!p) return "python3 introuvable";
  std::string sortie;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) sortie.append(buf, n);
  const int statut = ::pclose(p);
  // A stream cut short makes unpack_from raise, so Python ends with a non-zero status. Its
  // traceback goes to the error output, which the pipe does not collect.
  if (statut != 0) return "python3 a échoué : " + sortie;
  // Python's print ends with a newline, removed here so callers can compare whole strings.
  if (!sortie.empty() && sortie.back() == '\n') sortie.pop_back();
  return sortie;
}

// Student b has no photo and is skipped rather than sent with a zero length: three numbers asked
// give a count of 2, with a and c in the order asked.
TEST_F(Photos, LotDeTroisElevesLuParPython) {
  const uint32_t a = Eleve("A"), b = Eleve("B"), c = Eleve("C");
  Creer(a, G::GI_Etudiant, "\x01\x02\x03");
  Creer(c, G::GI_Etudiant, "JPEG");
  EXPECT_EQ(Contenu("Base/PHOTO/Etudiants/" + std::to_string(IdentEleve(a)) + ".jpg"), "\x01\x02\x03");
  EXPECT_EQ(LuParPython(Lot({a, b, c}, G::GI_Etudiant), Dossier),
            "2 " + std::to_string(IdentEleve(a)) + ":3:010203 " + std::to_string(IdentEleve(c)) + ":4:4a504547 fin");
  // An empty list, a missing student, another kind: a zero count.
  for (const auto& [numeros, genre] : std::vector<std::pair<std::vector<uint32_t>, G>>{
           {{}, G::GI_Etudiant}, {{b, 9999}, G::GI_Etudiant}, {{a, c}, G::GI_Parent}})
    EXPECT_EQ(LuParPython(Lot(numeros, genre), Dossier), "0 fin");
}

TEST_F(Photos, UneSalleNEstPasUnEnseignant) {
  const uint32_t prof = Ressource("Dupont", TypeGenreRessource::Professeur);
  const uint32_t salle = Ressource("B12", TypeGenreRessource::Salle);
  Creer(prof, G::GI_Enseignant, "visage");
  EXPECT_EQ(Contenu("Base/PHOTO/Enseignants/" + std::to_string(IdentRessource(prof)) + ".jpg"), "visage");
  // The room names the teacher's photo: still left out by the readers.
  TypeRessource r = *Racine->XiRessource()->Donnees(salle);
  // The room now has a non-zero photo number that leads to a real photo, so only its Genre can
  // exclude it from the results below.
  r.NumeroPhoto = PhotoRessource(prof);
  Racine->XiRessource()->Modifier(salle, r);
  // The two adjacent literals join into 766973616765, the six bytes of "visage".
  EXPECT_EQ(LuParPython(Lot({salle, prof}, G::GI_Enseignant), Dossier),
            "1 " + std::to_string(IdentRessource(prof)) + ":6:" + "76697361676" "5 fin");
  EXPECT_EQ(Lue(salle, G::GI_Enseignant), "(nul)");
  // The filter gives one answer per number, in the order asked: the room and the missing 9999 each
  // give 0 in their own place instead of being dropped or raising.
  EXPECT_EQ(Lecture->FiltrerIndividusAvecPhoto(std::vector<uint32_t>{salle, prof, 9999}, G::GI_Enseignant),
            (TBooleanDynArray{0, 1, 0}));
  EXPECT_EQ(Lecture->FiltrerIndividusAvecPhoto(std::vector<uint32_t>{prof, salle}, G::GI_Parent), (TBooleanDynArray{0, 0}));
  // A creation for the room is refused and stores nothing.
  const size_t nb = NbFichiers();
  // Both states are taken just before the refusal because the teacher's photo is already stored;
  // the comparison is with that state, not with an empty store.
  const auto avant = SurDisque();
  EXPECT_EQ(Refus([&] { Creer(salle, G::GI_Enseignant, "x"); }), "Contexte d'appel incorrect");
  EXPECT_EQ(NbFichiers(), nb);
  EXPECT_EQ(SurDisque(), avant);
}

// Every row must fail, so nothing accumulates between rows and the same zero counts hold each
// time. The first four rows have the right, which leaves the number or the kind as the cause; the
// last has a valid student and lacks only the right.
TEST_F(Photos, CreationRefuseeNeLaisseRien) {
  const uint32_t e = Eleve("E");
  struct Cas {
    const char* Nom;
    uint32_t Numero;
    G Genre;
    bool Autorise;
  };
  const Cas cas[] = {
      {"élève absent", 9999, G::GI_Etudiant, true},
      {"enseignant absent", 9999, G::GI_Enseignant, true},
      {"parent", e, G::GI_Parent, true},
      {"personnel", e, G::GI_Personnel, true},
      {"sans le droit", e, G::GI_Etudiant, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Autorise = c.Autorise;
    EXPECT_NE(Refus([&] { Creer(c.Numero, c.Genre, "octets"); }), "");
    EXPECT_EQ(NbFichiers(), 0u);
    // The streamed part is evaluated only when the expectation fails, that is when there is at
    // least one name, so begin() is not dereferenced on an empty result.
    EXPECT_TRUE(SurDisque().empty()) << *SurDisque().begin();
    EXPECT_EQ(PhotoEleve(e), 0u);
    EXPECT_FALSE(TransactionOuverte());
  }
  Autorise = false;
  EXPECT_EQ(Refus([&] { Creer(e, G::GI_Etudiant, "octets"); }), "Droits insuffisants");
}

TEST_F(Photos, MiseAJourAvecLeDroitDeLExterieur) {
  const uint32_t e = Eleve("E");
  const uint32_t p = Ressource("P", TypeGenreRessource::Professeur);
  Creer(e, G::GI_Etudiant, "avant");
  Creer(p, G::GI_Enseignant, "avant");
  for (const auto& cas : {std::pair{e, G::GI_Etudiant}, std::pair{p, G::GI_Enseignant}}) {
    const uint32_t n = cas.first;
    const G genre = cas.second;
    SCOPED_TRACE(static_cast<int>(genre));
    Autorise = false;
    {
      // The guard marks the calls in its scope as coming from outside. The right is asked for only
      // then, which is why the same update passes after the brace with Autorise still false.
      TGardeAppelExterieur exterieur("MettreAJourPhotoIndividu");
      EXPECT_EQ(Refus([&] { Service_->MettreAJourPhotoIndividu(n, genre, Flux("refusé").get()); }), "Droits insuffisants");
    }
    EXPECT_EQ(Lue(n, genre), "avant");
    // From inside, the caller has checked.
    Service_->MettreAJourPhotoIndividu(n, genre, Flux("dedans").get());
    EXPECT_EQ(Lue(n, genre), "dedans");
    Autorise = true;
    {
      TGardeAppelExterieur exterieur("MettreAJourPhotoIndividu");
      Service_->MettreAJourPhotoIndividu(n, genre, Flux("dehors").get());
    }
    EXPECT_EQ(Lue(n, genre), "dehors");
  }
  // Without a photo nothing is made.
  const uint32_t sans = Eleve("Sans");
  const size_t nb = NbFichiers();
  // An update never turns into a creation: without an existing photo the call returns without an
  // exception and leaves the number at 0.
  Service_->MettreAJourPhotoIndividu(sans, G::GI_Etudiant, Flux("x").get());
  EXPECT_EQ(PhotoEleve(sans), 0u);
  EXPECT_EQ(NbFichiers(), nb);
}

TEST_F(Photos, FichierAltereLuVideEtJournalise) {
  Intf<essai::TJournauxEssai> journaux(Nouveau<essai::TJournauxEssai>());
  TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(journaux->AsIInterface()));
  // The registry is shared by the process, so the extension must go even when an ASSERT leaves the
  // test early; a local object's destructor covers that path too.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
  } retrait;
  const uint32_t e = Eleve("E");
  Creer(e, G::GI_Etudiant, "original");
  // Only the bytes on disk change, while the record in the base stays as the creation left it. The
  // next reading thus meets content that does not match what was stored.
  std::ofstream(Base() + "/PHOTO/Etudiants/" + std::to_string(IdentEleve(e)) + ".jpg") << "altéré!!";
  EXPECT_EQ(Lue(e, G::GI_Etudiant), "");  // an empty stream, not none
  // The count covers the single reading above and is checked before the batch is read. It is an
  // ASSERT because the next check indexes the first entry.
  ASSERT_EQ(journaux->FEntrees.size(), 1u);
  EXPECT_NE(journaux->FEntrees[0].find("Photo illisible|photo " + std::to_string(PhotoEleve(e)) + " : "),
            std::string::npos)
      << journaux->FEntrees[0];
  // The batch differs from the single reading here: an unreadable photo is left out altogether,
  // not sent as an entry of length zero.
  EXPECT_EQ(LuParPython(Lot({e}, G::GI_Etudiant), Dossier), "0 fin");
}

TEST_F(Photos, Suppressions) {
  const uint32_t a = Eleve("A"), b = Eleve("B"), c = Eleve("C");
  Creer(a, G::GI_Etudiant, "a");
  Creer(b, G::GI_Etudiant, "b");
  // Kept beforehand, since the deletion resets the student's NumeroPhoto to 0 and the record could
  // no longer be found through it.
  const uint32_t photoA = PhotoEleve(a);
  // A file already missing: the record goes all the same.
  std::filesystem::remove(Base() + "/PHOTO/Etudiants/" + std::to_string(IdentEleve(a)) + ".jpg");
  Service_->SupprimerPhotoIndividu(a, G::GI_Etudiant);
  EXPECT_EQ(PhotoEleve(a), 0u);
  EXPECT_FALSE(Racine->XiFichierExterne()->ArticleExiste(photoA));

  Creer(a, G::GI_Etudiant, "a2");
  // Student c never had a photo and still counts as a success, hence 3 and not 2.
  const Intf<IResultatOperationTableau> r =
      Service_->SupprimerPhotosTableauIndividus(std::vector<uint32_t>{a, b, c}, G::GI_Etudiant,
                                                OOT_ContinuerSiErreurRetourSucces)
          .Query<IResultatOperationTableau>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNbSucces(), 3);
  EXPECT_EQ(NbFichiers(), 0u);
  EXPECT_EQ(PhotoEleve(b), 0u);
  for (const std::string& f : SurDisque()) ADD_FAILURE() << f;

  // A resource that is not a teacher: the deletion fails and keeps it all.
  const uint32_t prof = Ressource("P", TypeGenreRessource::Professeur);
  const uint32_t salle = Ressource("S", TypeGenreRessource::Salle);
  Creer(prof, G::GI_Enseignant, "p");
  TypeRessource s = *Racine->XiRessource()->Donnees(salle);
  // The room borrows the teacher's photo number, so a deletion that followed the number without
  // looking at the Genre would destroy the teacher's photo.
  s.NumeroPhoto = PhotoRessource(prof);
  Racine->XiRessource()->Modifier(salle, s);
  EXPECT_EQ(Refus([&] { Service_->SupprimerPhotoIndividu(salle, G::GI_Enseignant); }), "Contexte d'appel incorrect");
  EXPECT_EQ(Lue(prof, G::GI_Enseignant), "p");
}

}  // namespace kc::essai_photos

namespace kc::essai_photos {

// The two descriptions: the individuals' numbers travel by their kind
// (AGenreIndividu), the filter's as raw numbers; the three readers carry the
// special rights 12, the changes none.
TEST_F(Photos, Enregistrement) {
  struct Cas {
    const TGUID* Interface;
    const char* Operation;
    const char* Parametre;  // nullptr: no number declared
    int32_t Autorisations;
  };
  const Cas cas[] = {
      {&IServicePhoto::IID, "CreerEtAffecterPhotoIndividu", "ANumeroIndividu", 0},
      {&IServicePhoto::IID, "MettreAJourPhotoIndividu", "ANumeroIndividu", 0},
      {&IServicePhoto::IID, "SupprimerPhotoIndividu", "ANumeroIndividu", 0},
      {&IServicePhoto::IID, "SupprimerPhotosTableauIndividus", "ATableauIndividus.Elements", 0},
      {&IServicePhotoServeur::IID, "LirePhotoIndividu", "ANumeroIndividu", 12},
      {&IServicePhotoServeur::IID, "LirePhotosIndividus", "AListeIndividus.Elements", 12},
      {&IServicePhotoServeur::IID, "FiltrerIndividusAvecPhoto", nullptr, 12},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Liste.GetProxy(*c.Interface).get());
    ASSERT_NE(generique, nullptr);
    Intf<IInfoServiceInvocable> info = generique->GetInfoService();
    // Stays at -1 when no method bears the name, and the ASSERT then stops before it serves as an
    // index. The search starts at index 3.
    int32_t indice = -1;
    for (int32_t k = 3; k < info->GetNombreMethodes(); ++k)
      if (info->GetInfoMethodeDIndice(k)->FNom == c.Operation) indice = k;
    ASSERT_GE(indice, 0);
    EXPECT_EQ(generique->AutorisationsSpeciales(indice), c.Autorisations);
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDIndice(indice);
    if (c.Parametre) {
      TInfoParametreServiceInvocable* p = m->GetInfoParametre(c.Parametre);
      ASSERT_NE(p, nullptr);
      EXPECT_NE(dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get()), nullptr);
    } else {
      // Two outcomes are accepted for the filter: the parameter is not described at all, or it is
      // described with a serializer other than the article-number one.
      TInfoParametreServiceInvocable* p = m->GetInfoParametre("ANumerosIndividus.Elements");
      EXPECT_TRUE(!p || !dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get()));
    }
  }
}

}  // namespace kc::essai_photos
