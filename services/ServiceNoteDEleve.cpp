// The service of the students' marks.
#include "services/ServiceNoteDEleve.h"

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"

namespace kc {

namespace {

// A code, or a mark whose hundredths are 0 to 99.
void VerifierNote(uint16_t note) {
  if (!EstNoteValide(note)) LeverResultat<TResultatBaseModificationImpossible>();
}

// A numeric mark within the scale: integer parts first, then hundredths.
void VerifierDansBareme(uint16_t note, uint16_t bareme) {
  // A code has no integer part or hundredths to compare, so it leaves before the comparison below.
  if (!EstNoteNumerique(note)) return;
  const uint16_t entiere = PartieEntiereNote(note), entiereBareme = PartieEntiereNote(bareme);
  // With a scale of 20.00, a mark of 20.00 passes (20 equals 20, but 0 is not above 0), 20.50 is
  // refused on its hundredths, and 19.75 passes on its integer part alone.
  if (entiere > entiereBareme || (entiere == entiereBareme && CentiemesNote(note) > CentiemesNote(bareme)))
    LeverResultat<TResultatBaseModificationElementImpossible>();
}

}  // namespace

void TServiceNoteDEleve::DeclarerService() {
  DeclarerServiceMetier<IServiceNoteDEleve>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroEleve", b->XiEleve());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroDevoir", b->XiDevoir());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", b->XiNoteDEleve());
    DefinirSerialisateurNumeroArticle(info, "ModifierValeur", "ANumeroNoteDEleve", b->XiNoteDEleve());
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroNoteDEleve", b->XiNoteDEleve());
  });
}

bool TServiceNoteDEleve::PossedeDroit() { return PeutGererNotesNotation(); }

void TServiceNoteDEleve::VerifierDroit() {
  if (!PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceNoteDEleve::Creer(uint16_t ANote, uint32_t ANumeroEleve, uint32_t ANumeroDevoir,
                               uint32_t& ANumeroCree) {
  // Zeroed before the checks, so a refusal never leaves the caller with an older number.
  ANumeroCree = 0;
  VerifierDroit();
  VerifierNote(ANote);
  TBaseXiKC* b = BaseXiKC();
  TypeDevoir devoir;
  // The assignment is read in full because its scale is needed below, while the student is only
  // checked for existence.
  b->XiDevoir()->LireArticleExistant(ANumeroDevoir, devoir);
  b->XiEleve()->VerifierArticleExiste(ANumeroEleve);
  VerifierDansBareme(ANote, devoir.Bareme);
  TXiNoteDEleve* notes = b->XiNoteDEleve();
  TypeNoteDEleve n;
  notes->InitialiserArticle(n);
  n.Note = ANote;
  n.NumeroEleve = ANumeroEleve;
  n.NumeroDevoir = ANumeroDevoir;
  ANumeroCree = notes->Creer(n);
}

void TServiceNoteDEleve::ModifierValeur(uint32_t ANumeroNoteDEleve, uint16_t ANote) {
  VerifierDroit();
  VerifierNote(ANote);
  TBaseXiKC* b = BaseXiKC();
  TXiNoteDEleve* notes = b->XiNoteDEleve();
  VerifierModificationArticle(*notes, ANumeroNoteDEleve);
  TypeNoteDEleve n;
  notes->LireArticleExistant(ANumeroNoteDEleve, n);
  // The caller gives only the number of the mark, so the scale is found through the assignment
  // stored in the record. That is why the record is read before this check.
  VerifierDansBareme(ANote, b->XiDevoir()->GetBareme(n.NumeroDevoir));
  n.Note = ANote;
  // The whole record is written back with only its mark replaced; the student and the assignment
  // stay those read above.
  notes->Modifier(ANumeroNoteDEleve, n);
}

void TServiceNoteDEleve::Supprimer(uint32_t ANumeroNoteDEleve) {
  VerifierDroit();
  TXiNoteDEleve* notes = BaseXiKC()->XiNoteDEleve();
  // The check comes first, so a refusal leaves the record in place.
  VerifierSuppressionArticle(*notes, ANumeroNoteDEleve);
  notes->SupprimerArticle(ANumeroNoteDEleve);
}

}  // namespace kc
