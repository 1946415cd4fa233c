// The service of sent SMS and the draw of its identifiers.
#include "services/ServiceSMSEnvoye.h"

#include <algorithm>
#include <cstdio>

#include "model/BaseXiKC.h"
#include "model/Horloge.h"
#include "model/MessagesEnvoyes.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "platform/Chiffrement.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// A function-local static is built at the first call, so the order in which files initialise their
// globals does not matter. It starts empty, and GetCardinal takes an empty function to mean the
// platform's source.
std::function<uint32_t(uint32_t)>& TirageEssai() {
  static std::function<uint32_t(uint32_t)> tirage;
  return tirage;
}

// The largest signed 32-bit value: the top of the identifiers' draw.
constexpr uint32_t kMaxTirageSMS = 2147483647u;

}  // namespace

uint32_t TRandomObjet::GetCardinal(uint32_t AMaxElement, std::span<const uint32_t> AInterdits) {
  // No number lies between 1 and 0, so a zero maximum is refused before the loop, which has no
  // other way out than a number found. For the same reason AInterdits must leave at least one
  // number free: with a maximum of 3 and 1, 2 and 3 all forbidden, the loop would not end.
  if (AMaxElement == 0) throw ERangeError();
  for (;;) {
    // The platform's draw starts at 0, hence the + 1. A replacement source gets no such shift: it
    // must return 1 to AMaxElement by itself.
    const uint32_t n = TirageEssai() ? TirageEssai()(AMaxElement) : platform::TirageUniforme(AMaxElement) + 1;
    if (std::find(AInterdits.begin(), AInterdits.end(), n) == AInterdits.end()) return n;
  }
}

// The current source is moved into FPrecedent before the body installs the new one. Objects may be
// nested, provided they are destroyed in reverse order of creation, since each puts back the
// source it found.
TTirageFixe::TTirageFixe(std::function<uint32_t(uint32_t)> tirage) : FPrecedent(std::move(TirageEssai())) {
  TirageEssai() = std::move(tirage);
}

TTirageFixe::~TTirageFixe() { TirageEssai() = std::move(FPrecedent); }

std::string IdentifiantSMS(TDateTime moment, uint32_t tirage) {
  const TDateDecomposee d = DecodeDateTime(moment);
  char texte[40];
  // For 5 March 2024 at 14:07:09 and a draw of 42, the text is "240305140709" followed by
  // "0000000042", 22 characters. The precision .10 pads with zeros, and as no 32-bit number has
  // more than ten digits, the draw's width is constant.
  std::snprintf(texte, sizeof texte, "%02d%02d%02d%02d%02d%02d%.10u", d.Annee % 100, d.Mois, d.Jour, d.Heure, d.Minute,
                d.Seconde, tirage);
  return texte;
}

template <class I>
void TServiceSMSEnvoyeDe<I>::DecrireCommun(IInfoServiceInvocable& info) {
  // The base class depends on I, so its members need this-> here; an unqualified BaseXiKC() would
  // not be looked up in it.
  TBaseXiKC* b = this->BaseXiKC();
  TXiSMSEnvoye* sms = b->XiSMSEnvoye();
  // Operations and parameters are given as strings that repeat the names in the method
  // declarations. The compiler does not check them, so renaming a parameter means changing its
  // string too.
  for (const char* o : {"ModifierSMSType", "ModifierEtat", "Supprimer"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroSMSEnvoye", sms);
  for (const char* o : {"ModifierSMSTypeTableau", "SupprimerTableau"})
    DefinirSerialisateurNumeroArticle(info, o, "ATableauSMSEnvoyes.Elements", sms);
  for (const char* o : {"ModifierSMSType", "ModifierSMSTypeTableau"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroSMSType", b->XiSMSType());
}

template <class I>
Intf<IResultat> TServiceSMSEnvoyeDe<I>::ModifierSMSType(uint32_t ANumeroSMSEnvoye, uint32_t ANumeroSMSType) {
  // Only the type's number changes: LibelleSMSType keeps the wording copied in by Creer.
  ModifierArticle(*this->BaseXiKC()->XiSMSEnvoye(), ANumeroSMSEnvoye, false,
                  [&](TypeSMSEnvoyeCP& s) { s.NumeroSMSType = ANumeroSMSType; });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceSMSEnvoyeDe<I>::ModifierSMSTypeTableau(std::span<const uint32_t> ATableauSMSEnvoyes,
                                                               uint32_t ANumeroSMSType,
                                                               TypeOptionOperationTableau AOption) {
  // Each number goes through the single-SMS method, so both forms follow the same rules. That
  // method's result is always null and is dropped; a failure comes out as an exception.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiSMSEnvoye(),
                                  ATableauSMSEnvoyes, AOption, [&](uint32_t n) { ModifierSMSType(n, ANumeroSMSType); });
}

template <class I>
Intf<IResultat> TServiceSMSEnvoyeDe<I>::ModifierEtat(uint32_t ANumeroSMSEnvoye, int32_t ACodeStatut,
                                                     const std::string& AErreur, double ACout) {
  // The three fields are replaced together in one modification, so the error and cost of an
  // earlier report do not survive beside a newer status.
  ModifierArticle(*this->BaseXiKC()->XiSMSEnvoye(), ANumeroSMSEnvoye, true, [&](TypeSMSEnvoyeCP& s) {
    s.CodeStatut = ACodeStatut;
    s.Erreur = AErreur;
    s.Cout = ACout;
  });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceSMSEnvoyeDe<I>::Supprimer(uint32_t ANumeroSMSEnvoye) {
  TXiSMSEnvoye* sms = this->BaseXiKC()->XiSMSEnvoye();
  this->ExecuterEnTransaction([&] {
    // The check stands in the same transaction as the deletion and before it. Its refusal can only
    // be an exception, as no result is read.
    TServiceBase::VerifierSuppressionArticle(*sms, ANumeroSMSEnvoye);
    sms->SupprimerArticle(ANumeroSMSEnvoye);
  });
  return nullptr;
}

template <class I>
Intf<IResultat> TServiceSMSEnvoyeDe<I>::SupprimerTableau(std::span<const uint32_t> ATableauSMSEnvoyes,
                                                         TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, this->BaseXiKC()->XiSMSEnvoye(),
                                  ATableauSMSEnvoyes, AOption, [&](uint32_t n) { Supprimer(n); });
}

template <class I>
Intf<IResultat> TServiceSMSEnvoyeDe<I>::SupprimerTous(TypeOptionOperationTableau AOption) {
  // The numbers are held in a local vector, so deleting the SMS does not disturb the list being
  // walked. The vector must outlive the call, because SupprimerTableau receives only a span on it.
  const std::vector<uint32_t> tous = this->BaseXiKC()->XiSMSEnvoye()->GetNumerosArticles();
  return SupprimerTableau(tous, AOption);
}

// The template's bodies are in this .cpp, so other files can link only with the instances made
// here. A further interface would need its own line.
template class TServiceSMSEnvoyeDe<IServiceSMSEnvoyeCP>;
template class TServiceSMSEnvoyeDe<IServiceSMSEnvoye>;

void TServiceSMSEnvoyeCP::DeclarerService() {
  DeclarerServiceMetier<IServiceSMSEnvoyeCP>([this](IInfoServiceInvocable& info) { DecrireCommun(info); },
                                             kTypesDeClientServicesCommuns);
}

void TServiceSMSEnvoye::DeclarerService() {
  DeclarerServiceMetier<IServiceSMSEnvoye>([this](IInfoServiceInvocable& info) {
    DecrireCommun(info);
    TBaseXiKC* b = BaseXiKC();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroSMSType", b->XiSMSType());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", b->XiSMSEnvoye());
    // A person's number means something only with its kind, which chooses the table. These
    // parameters are therefore described with the list of tables and the name of the parameter
    // that carries the kind.
    const std::vector<TXiClientServeur_*>& individus = TablesParGenre<TypeGenreIndividu>(*b);
    DefinirSerialisateurNumeroEtGenreArticle(info, "Creer", "ANumeroCible", individus, "AGenreCible");
    DefinirSerialisateurNumeroEtGenreArticle(info, "Creer", "ANumeroDestinataire", individus, "AGenreDestinataire");
    DefinirSerialisateurNumeroEtGenreArticle(info, "GererSuppressionCibleOuDestinataire", "ANumeroCibleOuDestinataire",
                                             individus, "AGenreCibleOuDestinataire");
  });
}

Intf<IResultat> TServiceSMSEnvoye::Creer(const std::string& ACRSMID, TDateTime ADateEnvoi,
                                         TypeGenreIndividu AGenreCible, const std::string& ANomCible,
                                         const std::string& ANomClasseCible, uint32_t ANumeroCible,
                                         TypeGenreIndividu AGenreDestinataire, const std::string& ANomDestinataire,
                                         const std::string& ATelDestinataire, uint32_t ANumeroDestinataire,
                                         const std::string& ALibelleSMSType, uint32_t ANumeroSMSType,
                                         const std::string& ATexte, uint32_t& ANumeroCree) {
  // Set before the first check, so that a refused call leaves 0 rather than the caller's old
  // value.
  ANumeroCree = 0;
  if (ATelDestinataire.empty()) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiSMSEnvoye* table = BaseXiKC()->XiSMSEnvoye();
  TypeSMSEnvoyeCP s;
  // Gives a starting value to the fields not assigned below, such as Erreur and Cout, which
  // ModifierEtat fills later.
  table->InitialiserArticle(s);
  s.DateEnvoi = ADateEnvoi;
  // The kind is stored as an integer by the same conversion that
  // GererSuppressionCibleOuDestinataire uses to search; the two must stay alike or the SMS of a
  // deleted person would not be found.
  s._GenreCible = CardinalEnInteger(GenreIndividuEnCardinal(AGenreCible));
  s.NomCible = ANomCible;
  s.NomClasseCible = ANomClasseCible;
  s.NumeroCible = ANumeroCible;
  s._GenreDestinataire = CardinalEnInteger(GenreIndividuEnCardinal(AGenreDestinataire));
  s.NomDestinataire = ANomDestinataire;
  s.TelDestinataire = ATelDestinataire;
  s.NumeroDestinataire = ANumeroDestinataire;
  s.LibelleSMSType = ALibelleSMSType;
  s.NumeroSMSType = ANumeroSMSType;
  s.Texte = ATexte;
  s.ProduitEnvoyeur = PNV_KC;
  s.CodeStatut = 0;
  if (!ACRSMID.empty()) {
    s.CRSMID = ACRSMID;
  } else {
    do {
      // The clock is read again at each round along with the draw, so the moment in the identifier
      // is that of the last attempt.
      s.CRSMID = IdentifiantSMS(MaintenantModele(), TRandomObjet::GetCardinal(kMaxTirageSMS));
    } while (!table->FIndexCRSMID->ListeNumerosDe(&TypeSMSEnvoyeCP::CRSMID, s.CRSMID).empty());
  }
  table->VerifierReferencements(&s);
  ANumeroCree = table->Creer(s);
  return nullptr;
}

Intf<IResultat> TServiceSMSEnvoye::GererSuppressionCibleOuDestinataire(TypeGenreIndividu AGenreCibleOuDestinataire,
                                                                       uint32_t ANumeroCibleOuDestinataire) {
  TXiSMSEnvoye* sms = BaseXiKC()->XiSMSEnvoye();
  const int32_t genre = CardinalEnInteger(GenreIndividuEnCardinal(AGenreCibleOuDestinataire));
  ExecuterEnTransaction([&] {
    // The same person can be both recipient and subject of one SMS. Each loop clears only its own
    // field, so such an SMS is modified twice and ends with both numbers at 0.
    for (uint32_t n : sms->GetSMSDuDestinataire(ANumeroCibleOuDestinataire, genre))
      ModifierArticle(*sms, n, false, [](TypeSMSEnvoyeCP& s) { s.NumeroDestinataire = 0; });
    for (uint32_t n : sms->GetSMSDeLaCible(ANumeroCibleOuDestinataire, genre))
      ModifierArticle(*sms, n, false, [](TypeSMSEnvoyeCP& s) { s.NumeroCible = 0; });
  });
  return nullptr;
}

}  // namespace kc
