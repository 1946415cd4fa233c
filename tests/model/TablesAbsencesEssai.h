#pragma once
// The messaging templates and the absence tables over the query fixture,
// with their references declared.

#include "model/Absences.h"
#include "tests/model/TablesRequetesEssai.h"

namespace essai {

using namespace kc;

struct TTablesAbsences : TTablesRequetes {
  TPossede<TXiEntete> entetes{Nouveau<TXiEntete>()};
  TPossede<TXiLettreType> lettresTypes{Nouveau<TXiLettreType>(entetes.get(), fichiers.get())};
  TPossede<TXiSMSType> smsTypes{Nouveau<TXiSMSType>()};
  TPossede<TXiMotifAbsence> motifs{Nouveau<TXiMotifAbsence>(lettresTypes.get(), smsTypes.get())};
  TPossede<TXiAbsenceEleve> absences{Nouveau<TXiAbsenceEleve>(copies.get(), eleves.get(), lettresTypes.get(),
                                                              motifs.get(), ressources.get(), smsTypes.get())};

  TTablesAbsences();
  ~TTablesAbsences();
  // Gives the tables the genre map, then declares their references.
  void Declarer(std::initializer_list<TXiClientServeur_*> tables) {
    for (TXiClientServeur_* t : tables) t->SetAssocGenres(&genres);
    for (TXiClientServeur_* t : tables) t->DeclarerReferencements();
  }
  uint32_t Absence(uint32_t eleve, uint32_t sd, int32_t pd, uint32_t sf, int32_t pf, bool reglee = false) {
    TypeAbsenceEleve a;
    absences->InitialiserArticle(a);
    a.NumeroEleve = eleve;
    a.SemaineDebut = sd;
    a.PlaceDebut = pd;
    a.SemaineFin = sf;
    a.PlaceFin = pf;
    a.Reglee = reglee;
    return absences->Creer(a);
  }
};

}  // namespace essai
