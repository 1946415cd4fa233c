// Table bodies and modification commands read from arbitrary bytes into a
// test table, as they come from base files and from the data server. The
// first byte chooses: 0 a table body, 1 an "MA" command, 2 an "SB", 3 a "NO";
// each command read is executed; 4 a body of booking-request recipients, 5
// one of course protections (records naming a user or group copy by its
// stored 5-byte form). Reading must end with a clear error or a result; a
// body read is written and read again into a new base, which must hold the
// same articles (but those whose conversion refuses them). A recipient or
// protection whose stored genre is neither a group nor a user must be
// refused by the reference check. 6 a body of journeys between sites, 7 a
// body of staff, into the model's tables (their unique and filtered
// indexes), which must read back what they write. 8 a body of report-card
// templates (option sets), 9 a body of history links of students (references
// by genre): read, written and read again, the same number of articles.
// Those cases take a first byte below 0xF0, modulo 10 (so kept inputs keep
// their case). From 0xF0 to 0xFE, the first byte less 0xF0 picks a body of
// one of the product's tables (kTablesKC; the next byte odd: a file of an
// older format, read only); 0xFF lets the next byte pick one of kTablesKCSuite
// the same way; the current format is written, read into a new base and
// written again, byte for byte the same. The product bases are made once
// for the process (BaseKC); the other cases make their small bases per input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "model/Protections.h"
#include "model/RelationsDemandesReservation.h"
#include "tests/netbase/BaseEntourageNetEssai.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"
#include "tests/netbase/BaseNetNotationEssai.h"

using namespace kc;
using namespace essai_net;
using essai_entourage::TBaseEntourageNet;

namespace {

void LireCorps(TBaseNetEssai& b, const uint8_t* data, size_t size) {
  TMemoryStream flux(data, size);
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  try {
    b.Table->Deserialiser(f.get(), TFSTout::Classe());
  } catch (const Exception&) {
  }
}

void RelireCorps(TBaseNetEssai& b) {
  uint32_t refuses = 0;
  for (uint32_t n : b.Xi->FArticles->Numeros())
    if (b.Xi->FArticles->Donnees(n)->Nom == "refus") ++refuses;
  const uint32_t attendus = b.Xi->FArticles->GetNbArticles() - refuses;
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      b.Table->Serialiser(f.get(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee&) {
    }
  }
  const std::vector<uint8_t> octets = Octets(flux);
  TBaseNetEssai relue;
  LireCorps(relue, octets.data(), octets.size());
  if (relue.Xi->FArticles->GetNbArticles() != attendus) std::abort();
}

template <class C>
void LireCommande(TBaseNetEssai& b, const uint8_t* data, size_t size) {
  TMemoryStream flux(data, size);
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  f->SetContexte(b.Contexte());
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(Nouveau<C>()));
  auto* commande = static_cast<C*>(garde.get());
  try {
    commande->Deserialiser(f.get(), TFSFichierCommandes::Classe());
    Intf<IResultat> erreur;
    commande->ExecuterCommande(erreur);
  } catch (const Exception&) {
  }
}

// --- records naming an administered party

// The stored form of a recipient or a protection: its Ident, the Ident of
// the request or course it belongs to, the party.
struct TypeNetLienAdministre {
  uint32_t Ident = 0;
  uint32_t IdentProprietaire = 0;
  TypeNetAdministre Administre;
};
BOOST_DESCRIBE_STRUCT(TypeNetLienAdministre, (), (Ident, IdentProprietaire, Administre))

class TBaseXiAdministresNet : public TBaseXi {
 public:
  TBaseXiAdministresNet() : TBaseXi(0) {}
  void CreerTables() override {
    Copies = AjouterNouvelleTable<TXiCopieUtilisateur>();
    Groupes = AjouterNouvelleTable<TXiCopieGroupeUtilisateur>();
    Cours = AjouterNouvelleTable<TXiCours>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    Demandes = AjouterNouvelleTable<TXiDemandeReservation>(Copies, Cours, nullptr, nullptr, nullptr);
    Destinataires = AjouterNouvelleTable<TXiRelationDemandeReservationDestinataire>(Groupes, Copies, Demandes);
    Protections = AjouterNouvelleTable<TXiProtectionCours>(Groupes, Copies, Cours);
  }
  void DeclarerAssociationsGenres() override {
    AssociationsGenres()->Definir<TypeGenreAdministre>({Groupes, Copies});
  }
  void CreerRequetes() override { Requetes = AjouterNouvellesRequetes<TRequetesAdministreUtilisateur>(Copies, Groupes); }

  TXiCopieUtilisateur* Copies = nullptr;
  TXiCopieGroupeUtilisateur* Groupes = nullptr;
  TXiCours* Cours = nullptr;
  TXiDemandeReservation* Demandes = nullptr;
  TXiRelationDemandeReservationDestinataire* Destinataires = nullptr;
  TXiProtectionCours* Protections = nullptr;
  TRequetesAdministreUtilisateur* Requetes = nullptr;
};

// The network table of R, whose owner field is `Proprietaire` (an article
// of `proprietaires`) and whose party is `Partie`.
template <class R, uint32_t R::*Proprietaire, TypeAdministre R::*Partie>
class TNetLienAdministre : public TNetXiType<R, TypeNetLienAdministre> {
 public:
  TNetLienAdministre(TNetBaseTrans* base, TXiClientServeur<R>* xi, TXiClientServeur_* proprietaires,
                     TRequetesAdministreUtilisateur* requetes, std::string nom)
      : TNetXiType<R, TypeNetLienAdministre>(base, xi, std::move(nom), TypeVersion{1, 0}),
        FProprietaires(proprietaires),
        FRequetes(requetes) {}
  void ConvertirVersXi(const TypeNetLienAdministre& f, R& x, int32_t, Intf<IResultat>& e) override {
    x.Ident = f.Ident;
    x.*Proprietaire = FProprietaires->NumeroDeIdent(f.IdentProprietaire);
    FRequetes->AdministreDepuisIdent(f.Administre, x.*Partie, e);
  }
  void ConvertirVersFichier(const R& x, TypeNetLienAdministre& f, bool, uint32_t, Intf<IResultat>&) override {
    f.Ident = x.Ident;
    f.IdentProprietaire = FProprietaires->IdentDeNumero(x.*Proprietaire);
    Intf<IResultat> e;
    FRequetes->AdministreVersIdent(x.*Partie, f.Administre, e);
    if (e) throw EExceptionSerialisationArticle(e->GetMessage());
  }

  TXiClientServeur_* FProprietaires;
  TRequetesAdministreUtilisateur* FRequetes;
};

using TNetDestinataires = TNetLienAdministre<TypeRelationDemandeReservationDestinataire,
                                             &TypeRelationDemandeReservationDestinataire::NumeroDemandeReservation,
                                             &TypeRelationDemandeReservationDestinataire::Destinataire>;
using TNetProtections =
    TNetLienAdministre<TypeProtectionCours, &TypeProtectionCours::NumeroCours, &TypeProtectionCours::Administre>;

// Two user copies, a group copy, a course and a request, and the two
// network tables.
struct TBaseAdministresNet {
  TBaseAdministresNet() {
    TBaseNetEssai::Initialiser();
    Xi = TBaseXi::Creer<TBaseXiAdministresNet>();
    Net.reset(Nouveau<TNetBaseTrans>(Xi.get()));
    Destinataires = Net->AjouterNouvelleNetDonnee<TNetDestinataires>(Net.get(), Xi->Destinataires, Xi->Demandes,
                                                                    Xi->Requetes, "DESTINATAIRES");
    Protections = Net->AjouterNouvelleNetDonnee<TNetProtections>(Net.get(), Xi->Protections, Xi->Cours, Xi->Requetes,
                                                                "PROTECTIONS");
    for (const char* nom : {"a", "b"}) {
      TypeCopieUtilisateur c;
      c.Nom = nom;
      Xi->Copies->Creer(c);
    }
    TypeCopieGroupeUtilisateur g;
    g.Nom = "g";
    Xi->Groupes->Creer(g);
    TypeCours c;
    Xi->Cours->Creer(c);
    TypeDemandeReservation d;
    d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrUtilisateur;
    d.NumeroDemandeur = 1;
    Xi->Demandes->Creer(d);
  }
  ~TBaseAdministresNet() { Net.reset(); }

  TPossede<TBaseXiAdministresNet> Xi;
  TPossede<TNetBaseTrans> Net;
  TNetDestinataires* Destinataires = nullptr;
  TNetProtections* Protections = nullptr;
};

template <class R, TypeAdministre R::*Partie>
void VerifierLiens(TBaseAdministresNet& b, TNetXi& net, TXiClientServeur<R>& xi, const uint8_t* data, size_t size) {
  {
    TMemoryStream flux(data, size);
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      net.Deserialiser(f.get(), TFSTout::Classe());
    } catch (const Exception&) {
    }
  }
  // A party of no genre is never a valid reference; the look-ups by party
  // and the deletion checks of the copies read the table without fault.
  uint32_t refuses = 0;
  for (uint32_t n : xi.Numeros()) {
    const R r = *xi.Donnees(n);
    if (static_cast<uint8_t>((r.*Partie).Genre) > 1 && xi.ReferencementsInvalides(&r).empty()) std::abort();
    TypeNetAdministre stocke;
    Intf<IResultat> e;
    b.Xi->Requetes->AdministreVersIdent(r.*Partie, stocke, e);
    if (e) ++refuses;
  }
  for (uint32_t n : {1u, 2u, 3u}) {
    (void)b.Xi->Copies->EstReference(n);
    (void)b.Xi->Groupes->EstReference(n);
    (void)b.Xi->Destinataires->GetRelationsDeAdministre(n, TypeGenreAdministre::User);
    (void)b.Xi->Protections->GetUtilisateursDeCours(n);
  }
  // Written and read again: the same articles but those refused.
  const uint32_t attendus = xi.GetNbArticles() - refuses;
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      net.Serialiser(f.get(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee&) {
    }
  }
  const std::vector<uint8_t> octets = Octets(flux);
  TBaseAdministresNet relue;
  TNetXi& netRelue = (&net == b.Destinataires) ? static_cast<TNetXi&>(*relue.Destinataires)
                                               : static_cast<TNetXi&>(*relue.Protections);
  TMemoryStream fluxRelu(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &fluxRelu));
  try {
    netRelue.Deserialiser(f.get(), TFSTout::Classe());
  } catch (const Exception&) {
  }
  const uint32_t relus = (&net == b.Destinataires) ? relue.Xi->Destinataires->GetNbArticles()
                                                   : relue.Xi->Protections->GetNbArticles();
  if (relus != attendus) std::abort();
}

// Reads the body into the journeys (or the staff), then checks that what
// was read reads again from what it writes.
void CorpsEntourage(bool personnels, const uint8_t* data, size_t size) {
  auto table = [personnels](TBaseEntourageNet& b) -> TNetXi* {
    return personnels ? static_cast<TNetXi*>(b.Personnels) : static_cast<TNetXi*>(b.Trajets);
  };
  auto xi = [personnels](TBaseEntourageNet& b) -> TXiClientServeur_* {
    return personnels ? static_cast<TXiClientServeur_*>(b.Xi->FPersonnels)
                      : static_cast<TXiClientServeur_*>(b.Xi->FTrajets);
  };
  TBaseEntourageNet lue;
  {
    TMemoryStream flux(data, size);
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      table(lue)->Deserialiser(f.get(), TFSTout::Classe());
    } catch (const Exception&) {
    }
  }
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    table(lue)->Serialiser(f.get(), TFSTout::Classe());
  }
  flux.SetPosition(0);
  TBaseEntourageNet relue;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  table(relue)->Deserialiser(f.get(), TFSTout::Classe());
  if (xi(relue)->GetNbArticles() != xi(lue)->GetNbArticles()) std::abort();
}

// A body read into one of the tables of the notation base, written and read
// again: the same number of articles.
template <class Table>
void CorpsNotation(const uint8_t* data, size_t size, Table* TBaseNetNotationEssai::*table) {
  TBaseNetNotationEssai lue;
  auto lire = [](TBaseNetNotationEssai& b, Table* TBaseNetNotationEssai::*t, const uint8_t* d, size_t n) {
    TMemoryStream flux(d, n);
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      (b.*t)->Deserialiser(f.get(), TFSTout::Classe());
    } catch (const Exception&) {
    }
  };
  lire(lue, table, data, size);
  const uint32_t lus = (lue.*table)->Xi()->GetNbArticles();
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      (lue.*table)->Serialiser(f.get(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee&) {
    }
  }
  const std::vector<uint8_t> octets = Octets(flux);
  TBaseNetNotationEssai relue;
  lire(relue, table, octets.data(), octets.size());
  if ((relue.*table)->Xi()->GetNbArticles() != lus) std::abort();
}

// A product base of a file version, made once for the process (a product
// root per input is far too slow to fuzz), with the referenced articles.
// Before each use the table read last is emptied and its ident counter set
// back; when any other table no longer holds what it held after the set-up
// (its number of articles or its ident counter), every table is emptied and
// the references made again. Every input thus meets the same articles under
// the same idents, as in a new base.
struct TBaseKCFuzz {
  std::unique_ptr<essai_tables::TBaseTablesKCNue> Base;
  std::vector<std::pair<uint32_t, uint32_t>> Etat;  // articles and ident counter of each table
  TXiClientServeur_* Lue = nullptr;

  std::vector<std::pair<uint32_t, uint32_t>> EtatActuel() const {
    std::vector<std::pair<uint32_t, uint32_t>> e;
    for (TXiClientServeur_* t : Base->Xi->Tables()) e.emplace_back(t->GetNbArticles(), t->CompteurIdent());
    return e;
  }
  void Refaire() {
    Base->Xi->ViderTables();
    for (TXiClientServeur_* t : Base->Xi->Tables()) t->SetCompteurIdent(0);
    essai_tables::CreerReferences(*Base->Xi);
    Etat = EtatActuel();
  }
};

essai_tables::TBaseTablesKCNue& BaseKC(const TypeVersion& version, const char* tag) {
  static auto* bases = new std::map<std::vector<uint8_t>, TBaseKCFuzz>();
  TBaseKCFuzz& b = (*bases)[version.Numeros];
  if (!b.Base) {
    b.Base = std::make_unique<essai_tables::TBaseTablesKCNue>(version);
    b.Base->InstancierTout();
    b.Refaire();
  } else if (b.Lue) {
    const auto tables = b.Base->Xi->Tables();
    for (size_t i = 0; i < tables.size(); ++i)
      if (tables[i] == b.Lue) {
        b.Lue->Vider();
        b.Lue->SetCompteurIdent(b.Etat[i].second);
      }
    if (b.EtatActuel() != b.Etat) b.Refaire();
  }
  TNetXi* t = tag ? b.Base->Tables[tag] : nullptr;
  b.Lue = t ? t->Xi() : nullptr;
  return *b.Base;
}

// A body of a product table: older formats are only read; the current one
// must write back what it read, and that must read back the same.
void CorpsTableKC(const char* tag, const TypeVersion& ancienne, const uint8_t* data, size_t size) {
  if (size == 0) return;
  const bool ancien = (data[0] & 1) != 0;
  std::vector<uint8_t> corps(data + 1, data + size);
  essai_tables::TBaseTablesKCNue& lue = BaseKC(ancien ? ancienne : TypeVersion{}, tag);
  TNetXi* t = lue.Tables[tag];
  if (!t) std::abort();
  (void)essai_tables::LireSection(*t, corps);
  if (ancien) return;
  Intf<IResultat> rapport;
  const std::vector<uint8_t> ecrit = essai_tables::EcrireSection(*t, &rapport);
  // The same base again, the table emptied.
  essai_tables::TBaseTablesKCNue& relue = BaseKC(TypeVersion{}, tag);
  (void)essai_tables::LireSection(*relue.Tables[tag], ecrit);
  Intf<IResultat> rapportRelu;
  if (essai_tables::EcrireSection(*relue.Tables[tag], &rapportRelu) != ecrit) std::abort();
}

// The product's tables fuzzed, each with the version of an older file it
// accepts. New tables go at the end of kTablesKCSuite, so that a kept
// input's first bytes keep their table.
struct TTableKCFuzz {
  const char* Tag;
  TypeVersion Ancienne;
};
const TTableKCFuzz kTablesKC[] = {
    {"COURS", TypeVersion{11, 5, 0, 0}},
    {"CALENDRIER", TypeVersion{10, 5, 0, 0}},
    {"FICHIEREXTERNE", TypeVersion{12, 0, 2, 5}},
    {"AUTHENTIFIANT", TypeVersion{11, 5, 0, 0}},
    {"PERSONNEL", TypeVersion{10, 5, 0, 0}},
    {"AUTORISATIONPROFESSEUR", TypeVersion{12, 0, 0, 5}},
    {"RESSOURCE", TypeVersion{9, 5, 0, 0}},
    {"MAQUETTEBULLETIN", TypeVersion{11, 0, 1, 0}},
    {"SERVICENOTATION", TypeVersion{11, 5, 0, 0}},
    {"PERIODENOTATION", TypeVersion{11, 0, 3, 0}},
    {"MATIERE", TypeVersion{11, 0, 0, 0}},
    {"DEVOIR", TypeVersion{11, 5, 0, 0}},
    {"NOTEDELEVE", TypeVersion{11, 0, 0, 0}},
    {"MATIERECURSUS", TypeVersion{11, 5, 0, 0}},
    {"RESSOURCECURSUS", TypeVersion{10, 5, 0, 0}},
};
// Reached by the first byte 0xFF, the next byte choosing among them.
const TTableKCFuzz kTablesKCSuite[] = {
    {"PROTECTIONRESSOURCE", TypeVersion{11, 5, 0, 0}},
    {"MODELECOURS", TypeVersion{10, 5, 0, 0}},
    {"ANNULATIONCOURS", TypeVersion{10, 5, 0, 0}},
    // No older reader: an odd byte reads a 12.0.0.0 file.
    {"MODULENOTATIONHISTORIQUE", TypeVersion{12, 0, 0, 0}},
    {"ELEVE", TypeVersion{10, 5, 0, 0}},
    {"RSP", TypeVersion{9, 5, 0, 0}},
    {"FAMILLE", TypeVersion{10, 0, 0, 0}},
    {"RELATIONFAMILLE", TypeVersion{11, 0, 0, 0}},
    // The panels and the changed texts: no older reader either.
    {"PANNEAULUMINEUX", TypeVersion{11, 0, 0, 0}},
    {"INFOAFFICHEEPANNEAULUMINEUX", TypeVersion{11, 0, 0, 0}},
    {"PANNEAULUMINEUXRESSOURCE", TypeVersion{11, 0, 0, 0}},
    {"MODIFICATIONTRADUCTION", TypeVersion{11, 0, 0, 0}},
    // Booking requests (the older the 10.x layout), their recipients,
    // companies and internships (the older without owner, without pay).
    {"DEMRESERVATION", TypeVersion{10, 5, 0, 0}},
    {"DEMRESERVATIONDESTINATAIRE", TypeVersion{10, 0, 0, 0}},
    {"ENTREPRISE", TypeVersion{10, 5, 0, 0}},
    {"STAGE", TypeVersion{11, 0, 1, 0}},
    // Absences (the older the 11.x layout), letter templates (the older
    // before 10.0.0), SMS sent and print formats (no older reader).
    {".ABE", TypeVersion{11, 5, 0, 0}},
    {"LETTRETYPE", TypeVersion{9, 5, 0, 0}},
    {"SMSENVOYE", TypeVersion{12, 0, 0, 0}},
    {"FIM", TypeVersion{12, 0, 0, 0}},
    // The web-publication settings (no older reader).
    {"PUBLICATIONSURINTERNET", TypeVersion{12, 0, 0, 0}},
};

}  // namespace

// The product base of the current version is made before the first input;
// those of the older versions when an input first needs them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  BaseKC(TypeVersion{}, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* reste = data + 1;
  const size_t n = size - 1;
  if (data[0] == 0xFF) {
    if (n == 0) return 0;
    const TTableKCFuzz& t = kTablesKCSuite[reste[0] % std::size(kTablesKCSuite)];
    CorpsTableKC(t.Tag, t.Ancienne, reste + 1, n - 1);
    return 0;
  }
  if (data[0] >= 0xF0) {
    const TTableKCFuzz& t = kTablesKC[(data[0] - 0xF0) % std::size(kTablesKC)];
    CorpsTableKC(t.Tag, t.Ancienne, reste, n);
    return 0;
  }
  // The base of the commands (cases 1 to 3): two articles.
  auto baseCommandes = [] {
    auto b = std::make_unique<TBaseNetEssai>();
    b->Creer("a", 1);
    b->Creer("b", 2);
    return b;
  };
  switch (data[0] % 10) {
    case 0: {
      TBaseNetEssai vide;
      LireCorps(vide, reste, n);
      RelireCorps(vide);
      break;
    }
    case 1:
      LireCommande<TCommandeModificationArticleElementaire>(*baseCommandes(), reste, n);
      break;
    case 2:
      LireCommande<TCommandeSuppressionArticlesBatch>(*baseCommandes(), reste, n);
      break;
    case 3:
      LireCommande<TCommandeNotification>(*baseCommandes(), reste, n);
      break;
    case 4: {
      TBaseAdministresNet a;
      VerifierLiens<TypeRelationDemandeReservationDestinataire, &TypeRelationDemandeReservationDestinataire::Destinataire>(
          a, *a.Destinataires, *a.Xi->Destinataires, reste, n);
      break;
    }
    case 6:
      CorpsEntourage(false, reste, n);
      break;
    case 7:
      CorpsEntourage(true, reste, n);
      break;
    case 8:
      CorpsNotation(reste, n, &TBaseNetNotationEssai::Maquettes);
      break;
    case 9:
      CorpsNotation(reste, n, &TBaseNetNotationEssai::Membres);
      break;
    default: {
      TBaseAdministresNet a;
      VerifierLiens<TypeProtectionCours, &TypeProtectionCours::Administre>(a, *a.Protections, *a.Xi->Protections,
                                                                          reste, n);
      break;
    }
  }
  return 0;
}
