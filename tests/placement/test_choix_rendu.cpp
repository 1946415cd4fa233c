// The main establishment's name and the labels of resources under a
// rendering choice, over the base of the treatments.
#include <gtest/gtest.h>

#include "model/BaseXiKC.h"
#include "model/Etablissements.h"
#include "model/MatieresPonderations.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/Ressources.h"
#include "placement/ChoixRendu.h"
#include "placement/RenduCours.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

using namespace kc;

namespace essai_choix_rendu {

using G = TypeGenreRessource;

// Fixture over RacineAvecServices that compares the labels of TImpChoixRendu either with fixed
// texts or with what the display queries return for the matching option bits. LibelleProfesseur
// and LibelleClasse produce that second kind of expected value, so those checks follow the queries
// if their wording changes.
class ChoixRendu : public essai_traitements::RacineAvecServices {
 protected:
  // Creates a Jean Durand who differs from the others only by the code; an empty code gives the
  // teacher that the fallback cases need.
  uint32_t Enseignant(const std::string& code) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, G::Professeur);
    r.Code = code;
    r.Nom = "Durand";
    r.Prenom = "Jean";
    // Zero means that no civility has been created yet. The first call creates "M." and keeps its
    // number, so both teachers of a test share one record.
    if (Civilite == 0) {
      TypeCivilite c{0, "M."};
      Civilite = Racine->XiCivilite()->Creer(c);
    }
    r.NumeroCivilite = Civilite;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Civilite = 0;
  std::string LibelleProfesseur(uint32_t numero, uint32_t options) {
    std::string l;
    Racine->RequetesVisuProfesseur()->GetLibelleSelonOptions(numero, CardinalEnParametresAffichage(options), " - ", l);
    return l;
  }
  std::string LibelleClasse(uint32_t numero, uint32_t options) {
    std::string l;
    Racine->RequetesVisuClasse()->GetLibelleSelonOptions(numero, CardinalEnParametresAffichage(options), " - ", l);
    return l;
  }
};

// Bits 1 code, 2 name, 4 first name, 8 civility, 16 capitals, 64 initial.
TEST_F(ChoixRendu, EnseignantSelonLeRendu) {
  const uint32_t avecCode = Enseignant("DUR"), sansCode = Enseignant("");
  // The masks add up: 3 is 1 + 2, code and name joined by " - "; 10 is 2 + 8, civility and name
  // joined by a space. Capitals alone select no text, so 16 leaves "Durand" in ordinary case when
  // there is a code, while the name added for want of a code does take them.
  struct Cas {
    uint8_t rendu;
    bool code;
    const char* attendu;
  };
  const Cas cas[] = {
      {1, true, "DUR"},
      {1, false, "Durand"},  // no code: the name all the same
      {2, true, "Durand"},
      {3, true, "DUR - Durand"},
      {8, true, "M."},
      {10, true, "M. Durand"},
      {8, false, "M. Durand"},  // no code: the name added
      {16, true, "Durand"},     // nothing shown: the display query's default
      {16, false, "DURAND"},
      {18, true, "DURAND"},
      {6, true, "Durand Jean"},
  };
  // On failure the mask is converted to int, because a uint8_t would be streamed as a character.
  for (const Cas& c : cas)
    EXPECT_EQ(TImpChoixRendu::StrEnseignantSelonRendu(c.code ? avecCode : sansCode, c.rendu), c.attendu)
        << int{c.rendu} << " " << c.code;
  // The initial: the display query's own form of it.
  EXPECT_EQ(TImpChoixRendu::StrEnseignantSelonRendu(avecCode, 2 | 4 | 64),
            LibelleProfesseur(avecCode, 0x10 | 0x20 | 0x20000));
  // Shows that bit 64 really changes the text, which the comparison with the query does not prove
  // by itself.
  EXPECT_NE(TImpChoixRendu::StrEnseignantSelonRendu(avecCode, 2 | 4 | 64),
            TImpChoixRendu::StrEnseignantSelonRendu(avecCode, 2 | 4));
  EXPECT_EQ(TImpChoixRendu::StrEnseignantSelonRendu(999, 3), "");
}

TEST_F(ChoixRendu, MatiereSalleRegroupement) {
  TypeMatiere m;
  Racine->XiMatiere()->InitialiserArticle(m);
  m.Libelle = "Histoire";
  const uint32_t nue = Racine->XiMatiere()->Creer(m);
  // The same record serves twice, so the order matters: the first subject is created while only
  // the label is set, and filling the code earlier would remove the case without a code.
  m.CodeMatiere = "HIS";
  m.NomComplet = "Histoire contemporaine";
  const uint32_t complete = Racine->XiMatiere()->Creer(m);
  const uint32_t groupement = essai_placement::CreerRessource(*Racine, G::Groupe, "Niveau 1");
  const uint32_t groupementCode = essai_placement::CreerRessource(*Racine, G::Groupe, "N2", true);
  const uint32_t salle = essai_placement::CreerRessource(*Racine, G::Salle, "S101", true);
  struct Cas {
    const char* nom;
    std::string obtenu, attendu;
  };
  // Bit 4 depends on the kind of resource: the full name for a subject, the long label for a room,
  // which falls back to "S101" when it has none.
  const Cas cas[] = {
      {"subject without code, code asked: its name", TImpChoixRendu::StrMatiereSelonRendu(nue, 1), "Histoire"},
      {"subject, code", TImpChoixRendu::StrMatiereSelonRendu(complete, 1), "HIS"},
      {"subject, full name", TImpChoixRendu::StrMatiereSelonRendu(complete, 4), "Histoire contemporaine"},
      {"subject, code and name", TImpChoixRendu::StrMatiereSelonRendu(complete, 3), "HIS - Histoire"},
      {"no subject", TImpChoixRendu::StrMatiereSelonRendu(999, 3), ""},
      {"grouping without code, code asked", TImpChoixRendu::StrRegroupementSelonRendu(groupement, 1),
       "[Niveau 1]"},
      {"room, code", TImpChoixRendu::StrSalleSelonRendu(salle, 1), "S101"},
      {"room without long label, long label asked", TImpChoixRendu::StrSalleSelonRendu(salle, 4), "S101"},
      {"no room", TImpChoixRendu::StrSalleSelonRendu(999, 1), ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;
  EXPECT_NE(TImpChoixRendu::StrRegroupementSelonRendu(groupementCode, 1),
            TImpChoixRendu::StrRegroupementSelonRendu(groupementCode, 3));
}

// A TD under AParams 0x100 carries its class's flags; the class's label
// alone follows the diploma rendering.
TEST_F(ChoixRendu, DiplomeTDOption) {
  const uint32_t classe = essai_placement::CreerRessource(*Racine, G::Classe, "L1", true);
  const uint32_t td = essai_placement::CreerPartieDeClasse(*Racine, G::TD, "TD1", classe, true);
  // The three choices differ on purpose, so the resulting option bits tell which field was read:
  // 0x4000 from FRenduDiplome, 0x400 from FRenduTD, 0x200 from FRenduAutreTD.
  TRenduCoursKC rendu;
  rendu.FRenduDiplome = TypeEnsembleEltRendu{impAffCode};
  rendu.FRenduTD = TypeEnsembleEltRendu{impAffLibelle};
  rendu.FRenduAutreTD = TypeEnsembleEltRendu{impAffCode};
  struct Cas {
    const char* nom;
    uint32_t numero;
    bool autre;
    uint32_t params, options;
  };
  const Cas cas[] = {
      {"the class, its code", classe, false, 0, 0x4000},
      {"the TD, its name", td, false, 0, 0x400},
      {"the TD with its class", td, false, 0x100, 0x100 | 0x4000 | 0x400},
      {"the TD with its partition", td, false, 0x80, 0x80 | 0x400},
      {"the other TD, its code", td, true, 0, 0x200},
  };
  // The bit 0x200000 belongs to every expected word, so the table leaves it out: the TD with its
  // class is compared with 0x204500.
  for (const Cas& c : cas)
    EXPECT_EQ(TImpChoixRendu::StrDiplomeTDOptionSelonRenduEtParams(c.numero, rendu, c.autre, c.params),
              LibelleClasse(c.numero, c.options | 0x200000))
        << c.nom;
  // The equality above would also hold if the query ignored 0x100; this shows that the bit changes
  // the label.
  EXPECT_NE(TImpChoixRendu::StrDiplomeTDOptionSelonRenduEtParams(td, rendu, false, 0x100),
            TImpChoixRendu::StrDiplomeTDOptionSelonRenduEtParams(td, rendu, false, 0));
  EXPECT_EQ(TImpChoixRendu::StrDiplomeTDOptionSelonRenduEtParams(999, rendu, false, 0x100), "");
}

TEST_F(ChoixRendu, NomEtablissementPrincipal) {
  TXiEtablissement* etablissements = Racine->XiEtablissement();
  TypeEtablissement e;
  etablissements->InitialiserArticle(e);
  e.Nom = "Université du Centre";
  e.NumeroRNE = "0001";
  const uint32_t principal = etablissements->Creer(e);
  etablissements->SetNumeroEtablissementPrincipal(principal);
  EXPECT_EQ(TEtablissement::StrNomEtablissementPrincipal(), "Université du Centre");
  // Number 0 designates no main establishment: the default name comes back although the record
  // created above still exists.
  etablissements->SetNumeroEtablissementPrincipal(0);
  EXPECT_EQ(TEtablissement::StrNomEtablissementPrincipal(), TXiEtablissement::GetNomParDefaut());
}

}  // namespace essai_choix_rendu
