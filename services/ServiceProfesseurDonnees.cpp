// The teacher service: personal data, limits of presence, consents to SMS
// and e-mail, CAS identifier, authorisation. None opens a transaction.
#include <algorithm>

#include "model/AccesseursServices.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "model/Professeurs.h"
#include "model/services/Utilisateurs_idl.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/ServiceProfesseur.h"

namespace kc {

namespace {
using G = TypeGenreRessource;
}  // namespace

// --- fields

void TServiceProfesseur::ModifierNomJF(uint32_t ANumeroRessource, const std::string& ANom) {
  // ModifierProfesseur does the checks and the read, hands the record to this lambda, and writes
  // it back when the lambda answers true. The setters that follow use the same path. There is no
  // comparison here, so an identical name is written again.
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.NomJF = ANom;
    return true;
  });
}

void TServiceProfesseur::ModifierCodeFiscal(uint32_t ANumeroRessource, const std::string& ACodeFiscal) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.CodeFiscal = ACodeFiscal;
    return true;
  });
}

void TServiceProfesseur::ModifierDate(uint32_t ANumeroRessource, TDateTime ADate) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // Only the date is replaced; the place of birth beside it in InfoNaissance has its own setter.
    r.InfoNaissance.Date = ADate;
    return true;
  });
}

void TServiceProfesseur::ModifierVilleNaissance(uint32_t ANumeroRessource, uint32_t ANumeroVille) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // The check runs inside the lambda, after the right and the kind have been tested. If it
    // raises, the lambda never answers true and the record is not written.
    BaseXiKC()->XiLieu()->VerifierArticleExiste(ANumeroVille, true);
    r.InfoNaissance.NumeroLieu = ANumeroVille;
    return true;
  });
}

void TServiceProfesseur::ModifierAdresse1(uint32_t ANumeroRessource, const std::string& AAdresse) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // Each address line has its own setter, and each call reads and writes the whole resource:
    // changing all four lines costs four writes.
    r.Adresse.Adresse1 = AAdresse;
    return true;
  });
}

void TServiceProfesseur::ModifierAdresse2(uint32_t ANumeroRessource, const std::string& AAdresse) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.Adresse.Adresse2 = AAdresse;
    return true;
  });
}

void TServiceProfesseur::ModifierAdresse3(uint32_t ANumeroRessource, const std::string& AAdresse) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.Adresse.Adresse3 = AAdresse;
    return true;
  });
}

void TServiceProfesseur::ModifierAdresse4(uint32_t ANumeroRessource, const std::string& AAdresse) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.Adresse.Adresse4 = AAdresse;
    return true;
  });
}

void TServiceProfesseur::ModifierCodePostal(uint32_t ANumeroRessource, const std::string& ACodePostal) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // Stored as given; the code is not compared with the town of the address.
    r.Adresse.CodePostal = ACodePostal;
    return true;
  });
}

void TServiceProfesseur::ModifierVille(uint32_t ANumeroRessource, uint32_t ANumeroVille) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // The town comes from the same table as the place of birth, but the two fields are set
    // independently.
    BaseXiKC()->XiLieu()->VerifierArticleExiste(ANumeroVille, true);
    r.Adresse.Ville = ANumeroVille;
    return true;
  });
}

void TServiceProfesseur::ModifierPays(uint32_t ANumeroRessource, uint32_t ANumeroPays) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // The country is checked against its own table before the record refers to it. The province
    // already stored is neither compared nor changed.
    BaseXiKC()->XiPays()->VerifierArticleExiste(ANumeroPays, true);
    r.Adresse.NumeroPays = ANumeroPays;
    return true;
  });
}

void TServiceProfesseur::ModifierProvince(uint32_t ANumeroRessource, uint32_t ANumeroProvince) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    BaseXiKC()->XiProvince()->VerifierArticleExiste(ANumeroProvince, true);
    r.Adresse.NumeroProvince = ANumeroProvince;
    return true;
  });
}

void TServiceProfesseur::ModifierTelephonePortable(uint32_t ANumeroRessource, const std::string& ATelephonePortable) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // This number, and not the Indicatif stored beside it, is what ModifierReception looks at
    // before it accepts the consent to SMS.
    r.Telephone.Portable.Numero = ATelephonePortable;
    return true;
  });
}

void TServiceProfesseur::ModifierTelephonePortableIndicatif(uint32_t ANumeroRessource,
                                                            const std::string& AIndicatifPortable) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.Telephone.Portable.Indicatif = AIndicatifPortable;
    return true;
  });
}

Intf<IResultat> TServiceProfesseur::ModifierTelephonePortableIndicatifTableau(
    std::span<const uint32_t> ATableauRessources, const std::string& AIndicatif, TypeOptionOperationTableau AOption) {
  // The single setter returns nothing, so in this run a teacher's refusal can only show itself as
  // an exception raised from the lambda.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierTelephonePortableIndicatif(n, AIndicatif); });
}

void TServiceProfesseur::ModifierTelephoneFixe(uint32_t ANumeroRessource, const std::string& ATelephoneFixe) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.Telephone.Fixe = ATelephoneFixe;
    return true;
  });
}

void TServiceProfesseur::ModifierTelephoneBureau(uint32_t ANumeroRessource, const std::string& ATelephoneBureau) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.Telephone.Bureau = ATelephoneBureau;
    return true;
  });
}

void TServiceProfesseur::AffecterPhoto(uint32_t ANumeroRessource, uint32_t ANumeroPhoto) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // The photo must exist as an external file before the record points to it, otherwise the
    // teacher would refer to a missing article.
    BaseXiKC()->XiFichierExterne()->VerifierArticleExiste(ANumeroPhoto, true);
    r.NumeroPhoto = ANumeroPhoto;
    return true;
  });
}

// The civility and the authorisation are not looked up, and written only
// when they change.
void TServiceProfesseur::ModifierCivilite(uint32_t ANumeroRessource, uint32_t ANumeroCivilite) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // Answering false makes ModifierProfesseur skip the write. The right and the kind have been
    // tested by then, so a user without the right is refused even when the value would not change.
    if (r.NumeroCivilite == ANumeroCivilite) return false;
    r.NumeroCivilite = ANumeroCivilite;
    return true;
  });
}

Intf<IResultat> TServiceProfesseur::ModifierCiviliteDuTableau(std::span<const uint32_t> ATableauRessources,
                                                              uint32_t ANumeroCivilite,
                                                              TypeOptionOperationTableau AOption) {
  // A teacher who has this civility already goes through without a write and without a refusal.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierCivilite(n, ANumeroCivilite); });
}

void TServiceProfesseur::ModifierAutorisation(uint32_t ANumeroRessource, uint32_t ANumeroAutorisation) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // As for the civility, an unchanged value costs no write.
    if (r.NumeroAutorisation == ANumeroAutorisation) return false;
    r.NumeroAutorisation = ANumeroAutorisation;
    return true;
  });
}

Intf<IResultat> TServiceProfesseur::ModifierAutorisationTableau(std::span<const uint32_t> ATableauRessource,
                                                                uint32_t ANumeroAutorisation,
                                                                TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableauRessource,
                                  AOption, [&](uint32_t n) { ModifierAutorisation(n, ANumeroAutorisation); });
}

// This setter does its own steps and does not use ModifierProfesseur, because the comparison of
// the names has to come before the test of the kind.
void TServiceProfesseur::ModifierPrenom(uint32_t ANumeroRessource, const std::string& APrenom) {
  ExigerDroit(TypeDroitRessource::ModifierProf);
  TXiRessource* ressources = BaseXiKC()->XiRessource();
  VerifierModificationArticle(*ressources, ANumeroRessource);
  TypeRessource r = LireRessource(ANumeroRessource);
  // With the right and the article check passed, the same first name is accepted on a resource of
  // any kind; only a real change goes on to the test that it is a teacher.
  if (r.Prenom == APrenom) return;
  if (r.Genre != G::Professeur) LeverResultat<TResultatBaseContexteIncorrect>();
  // Receives the number of the resource that already holds the combination.
  uint32_t autre = 0;
  // The new first name is tested with the stored name and code. Finding the teacher himself is no
  // clash: for teacher 12, a combination held by 30 is refused, one held by 12 passes.
  if (!EstRessourceUnique(r.Genre, r.Nom, APrenom, r.Code, PartitionDe(ANumeroRessource), autre) &&
      autre != ANumeroRessource)
    LeverResultat<TResultatBaseCreationImpossible>();
  // The record takes the new value only after the uniqueness test, so a refusal leaves nothing
  // half changed.
  r.Prenom = APrenom;
  ressources->Modifier(ANumeroRessource, r);
}

// --- limits of presence

void TServiceProfesseur::ModifierLimitePresence(uint32_t ANumeroRessource, int32_t AValeur, int64_t ALimite,
                                                int32_t TypeRessource::*AChamp) {
  // The right comes before the value, so a user without it learns about his rights and not about
  // the limit.
  ExigerDroit(TypeDroitRessource::ModifierProf);
  // The limit itself is allowed: with 364, a value of 364 passes and 365 is refused. This happens
  // before the teacher is read.
  if (AValeur > ALimite) LeverResultat<TResultatBaseContexteIncorrect>();
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    // AChamp names the field to compare and write, which lets the three limits share this routine.
    if (r.*AChamp == AValeur) return false;
    r.*AChamp = AValeur;
    return true;
  });
}

namespace {
// Counted again at each call, so the weekly limits follow the settings of the base. The 64-bit
// result also keeps the doubling for half-days out of 32-bit arithmetic.
int64_t JoursOuvres(TBaseXiKC* b) { return b->ParametresTemps()->GetJoursOuvres()->Count(); }
}  // namespace

void TServiceProfesseur::ModifierJoursParAnMaximum(uint32_t ANumeroRessource, int32_t AValeur) {
  // The yearly limit is fixed and does not depend on the base's working days.
  ModifierLimitePresence(ANumeroRessource, AValeur, 364, &TypeRessource::JoursParAnMaximum);
}

void TServiceProfesseur::ModifierJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) {
  // In a base with 5 working days, 5 is accepted and 6 refused.
  ModifierLimitePresence(ANumeroRessource, AValeur, JoursOuvres(BaseXiKC()), &TypeRessource::JoursParSemaineMaximum);
}

void TServiceProfesseur::ModifierDemiJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) {
  // Two half-days per working day: 5 working days allow up to 10, and 11 is refused.
  ModifierLimitePresence(ANumeroRessource, AValeur, 2 * JoursOuvres(BaseXiKC()),
                         &TypeRessource::DemiJoursParSemaineMaximum);
}

Intf<IResultat> TServiceProfesseur::ModifierJoursParAnMaximumTableau(std::span<const uint32_t> ATableau,
                                                                     int32_t AValeur,
                                                                     TypeOptionOperationTableau AOption) {
  // The limit is tested inside the run, so a value that is too high is refused for each teacher
  // and not once for the array.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableau, AOption,
                                  [&](uint32_t n) { ModifierJoursParAnMaximum(n, AValeur); });
}

Intf<IResultat> TServiceProfesseur::ModifierJoursParSemaineMaximumTableau(std::span<const uint32_t> ATableau,
                                                                          int32_t AValeur,
                                                                          TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableau, AOption,
                                  [&](uint32_t n) { ModifierJoursParSemaineMaximum(n, AValeur); });
}

Intf<IResultat> TServiceProfesseur::ModifierDemiJoursParSemaineMaximumTableau(std::span<const uint32_t> ATableau,
                                                                              int32_t AValeur,
                                                                              TypeOptionOperationTableau AOption) {
  // Goes through the single setter, which counts the working days again for each teacher.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableau, AOption,
                                  [&](uint32_t n) { ModifierDemiJoursParSemaineMaximum(n, AValeur); });
}

// --- consents

Intf<IResultat> TServiceProfesseur::ModifierReception(uint32_t ANumeroRessource, bool AAvec,
                                                      bool TypeRessource::*AChamp) {
  // ModifierProfesseur returns nothing and could not carry a refusal back to the caller, so the
  // right, the article check, the read and the write are done here.
  ExigerDroit(TypeDroitRessource::ModifierProf);
  TXiRessource* ressources = BaseXiKC()->XiRessource();
  VerifierModificationArticle(*ressources, ANumeroRessource);
  TypeRessource r = LireRessource(ANumeroRessource);
  // An unchanged consent answers null before the means are looked at: a consent already on is not
  // tested again.
  if (r.*AChamp == AAvec) return nullptr;
  // Withdrawing a consent needs no means of receiving, so false skips both tests.
  if (AAvec) {
    // Consent needs the means of receiving; the refusal is answered.
    if (AChamp == &TypeRessource::AvecReceptionSMS && r.Telephone.Portable.Numero.empty())
      return NouveauResultat<TResultatBaseSMSimpossibleProfSansNoTelephone>();
    // The field pointer tells which consent is meant, and each looks at its own means. A teacher
    // with an e-mail address and no mobile number can accept e-mails but is refused for SMS.
    if (AChamp == &TypeRessource::AvecReceptionEMAIL && r.Email.empty())
      return NouveauResultat<TResultatBaseReceptionEmailimpossibleSansEmail>();
  }
  r.*AChamp = AAvec;
  ressources->Modifier(ANumeroRessource, r);
  // Null means done or nothing to do. A missing means comes back as a result and not as an
  // exception, so callers must look at the return value.
  return nullptr;
}

Intf<IResultat> TServiceProfesseur::ModifierReceptionSMS(uint32_t ANumeroRessource, bool AAvecReceptionSMS) {
  // The pointer chooses both the field that is written and the test that goes with it.
  return ModifierReception(ANumeroRessource, AAvecReceptionSMS, &TypeRessource::AvecReceptionSMS);
}

Intf<IResultat> TServiceProfesseur::ModifierReceptionEMAIL(uint32_t ANumeroRessource, bool AAvecReceptionEMAIL) {
  return ModifierReception(ANumeroRessource, AAvecReceptionEMAIL, &TypeRessource::AvecReceptionEMAIL);
}

Intf<IResultat> TServiceProfesseur::ModifierReceptionSMSTableau(std::span<const uint32_t> ATableauRessources,
                                                                bool AAvecReceptionSMS,
                                                                TypeOptionOperationTableau AOption) {
  // The variant that collects results is needed here: the missing number is returned, not raised,
  // and a lambda that dropped the return value would hide it.
  return ExecuterOperationTableauResultats(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                           ATableauRessources, AOption,
                                           [&](uint32_t n) { return ModifierReceptionSMS(n, AAvecReceptionSMS); });
}

Intf<IResultat> TServiceProfesseur::ModifierReceptionEMAILTableau(std::span<const uint32_t> ATableauRessources,
                                                                  bool AAvecReceptionEMAIL,
                                                                  TypeOptionOperationTableau AOption) {
  // Same reason as for SMS: the refusal for a missing address travels in the returned result.
  return ExecuterOperationTableauResultats(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                           ATableauRessources, AOption,
                                           [&](uint32_t n) { return ModifierReceptionEMAIL(n, AAvecReceptionEMAIL); });
}

// --- CAS identifier

void TServiceProfesseur::ModifierIdentifiantCAS(uint32_t ANumeroRessource, const TypeLoginChiffre& AIdentifiantCAS) {
  TBaseXiKC* b = BaseXiKC();
  const TypeRessource r = LireRessource(ANumeroRessource);
  // One refusal covers both cases: a resource that is not a teacher gets "Droits insuffisants"
  // here, where the other setters speak of the context.
  if (r.Genre != G::Professeur || !PossedeDroit(TypeDroitRessource::ModifierProf))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  // Every blank goes, wherever it stands.
  std::string clair = AIdentifiantCAS.GetValeurEnClair();
  // remove shifts the kept characters forward and erase cuts the leftover tail: " ab c " becomes
  // "abc". Only the space character goes, not tabs. An identifier made of spaces alone ends up
  // empty and is treated as a request to clear.
  clair.erase(std::remove(clair.begin(), clair.end(), ' '), clair.end());
  TypeLoginChiffre identifiant;
  identifiant.SetValeurEnClair(clair);
  // Read back from the object that will be stored, so the search for another holder and the record
  // use the same cleaned text.
  const std::string i = identifiant.GetValeurEnClair();
  TRequetesProfesseurs* requetes = b->RequetesProfesseurs();
  // 0 when the teacher has no CAS record. Both branches depend on it: one refuses when there is a
  // record, the other has something to delete only then.
  const uint32_t a = requetes->GetAuthentifiantCASProfesseur(ANumeroRessource);
  if (!i.empty()) {
    const uint32_t titulaire = requetes->GetProfesseurDeLoginCAS(i);
    // Tested before the teacher's own record, so if he has an identifier and asks for one that
    // teacher 30 holds, the answer is that it is already used.
    if (titulaire != 0 && titulaire != ANumeroRessource) LeverResultat<TResultatBaseLoginDejaUtilise>();
    // Also refuses the identifier he already has: he passes the test above as its holder and stops
    // here. A change therefore takes two calls, one to clear and one to set.
    if (a != 0) LeverResultat<TResultatBaseIdentifiantCASDejaAffecte>();
    TypeMotDePasseChiffre vide;
    vide.SetValeurEnClair("");
    // The service hands back the number of the new record here; it is not used afterwards.
    uint32_t cree = 0;
    ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant")
        ->Creer(ANumeroRessource, TypeGenreConnexion::GConnex_Professeur, TypeGenreAuthentifiant::GAut_CAS, identifiant,
                vide, cree);
  } else if (a != 0) {
    // Reached when the cleaned identifier is empty and a record exists. Without a record neither
    // branch runs, so clearing twice is no error.
    ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant")->Supprimer(a);
  }
}

Intf<IResultat> TServiceProfesseur::EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableauRessources,
                                                                 TypeOptionOperationTableau AOption) {
  TypeLoginChiffre vide;
  vide.SetValeurEnClair("");
  // Each teacher goes through the single setter, so his kind and the right are tested one by one,
  // and a teacher without an identifier passes unchanged.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { ModifierIdentifiantCAS(n, vide); });
}

}  // namespace kc
