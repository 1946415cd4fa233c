// The connection identities of students and guardians.
#include "services/IdentitesPersonnes.h"

#include <utility>

#include "clientserver/orders/AppelExterieur.h"
#include "core/crypto/Codage.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Personnels.h"
#include "model/PublicationSurInternet.h"
#include "model/RequetesEleves.h"
#include "model/Responsables.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/tables/GenerationMotDePasse.h"
#include "placement/ResultatsBase.h"
#include "platform/Utf16.h"
#include "services/ServiceKC.h"

namespace kc {

namespace {

// The characters of generated passwords (digits 2-9, letters without i, l,
// o in either case).
constexpr int32_t kTailleAlphabetMotDePasse = 54;

Intf<IServiceAuthentifiant> ServiceAuthentifiant(TBaseXiKC* base) {
  return ServiceDeBaseRequis<IServiceAuthentifiant>(base, "IServiceAuthentifiant");
}

bool EstEleve(TypeGenreConnexion connexion) { return connexion == TypeGenreConnexion::GConnex_Eleve; }
bool EstPersonnel(TypeGenreConnexion connexion) { return connexion == TypeGenreConnexion::GConnex_Personnel; }

}  // namespace

// The kind of connection fixed here selects the table, the queries and the right used by the later
// calls. The rights question is passed in as a function, so a caller can substitute its own
// answer.
TIdentitesPersonnes::TIdentitesPersonnes(TBaseXiKC* base, TypeGenreConnexion connexion,
                                         std::function<bool(TypeDroitPersonne)> droit)
    : FBase(base), FConnexion(connexion), FDroit(std::move(droit)) {}

// Removes only the space character, wherever it stands: "jean dupont" gives "jeandupont", while
// tabs stay. Working byte by byte is fine for UTF-8, whose multi-byte sequences never contain a
// space byte.
std::string TIdentitesPersonnes::SansBlancs(std::string_view AClair) {
  std::string r;
  for (char c : AClair)
    if (c != ' ') r += c;
  return r;
}

// A usable name is returned as it came, inner spaces included. Only an empty or all-space name
// falls back to a fixed word, so "  " for a student gives "Eleve".
std::string TIdentitesPersonnes::PropositionLogin(std::string_view ANom, TypeGenreConnexion AConnexion) {
  if (!SansBlancs(ANom).empty()) return std::string(ANom);
  if (EstPersonnel(AConnexion)) return "Personnel";
  return EstEleve(AConnexion) ? "Eleve" : "Responsable";
}

// Any kind that is neither student nor staff is handled as a guardian; the lookups and the rights
// check below fall back the same way, so a new kind must be added to all of them.
TXiClientServeur_& TIdentitesPersonnes::TablePersonnes() const {
  if (EstEleve(FConnexion)) return *FBase->XiEleve();
  if (EstPersonnel(FConnexion)) return *FBase->XiPersonnel();
  return *FBase->XiResponsable();
}

// From person to identity: ACAS chooses between the CAS identity and the ordinary one. Callers
// read 0 as "has none".
uint32_t TIdentitesPersonnes::Authentifiant(uint32_t AIndividu, bool ACAS) const {
  if (EstPersonnel(FConnexion))
    return ACAS ? FBase->RequetesPersonnel()->GetAuthentifiantCASPersonnel(AIndividu)
                : FBase->RequetesPersonnel()->GetAuthentifiantPersonnel(AIndividu);
  if (EstEleve(FConnexion))
    return ACAS ? FBase->RequetesEleves()->GetAuthentifiantCASEleve(AIndividu)
                : FBase->RequetesEleves()->GetAuthentifiantEleve(AIndividu);
  return ACAS ? FBase->RequetesResponsable()->GetAuthentifiantCASResponsable(AIndividu)
              : FBase->RequetesResponsable()->GetAuthentifiantResponsable(AIndividu);
}

// The reverse lookup, from login to person. Callers read 0 as a free login and compare other
// values with the person being changed.
uint32_t TIdentitesPersonnes::Detenteur(std::string_view ALogin, bool ACAS) const {
  if (EstPersonnel(FConnexion))
    return ACAS ? FBase->RequetesPersonnel()->GetPersonnelDeLoginCAS(ALogin)
                : FBase->RequetesPersonnel()->GetPersonnelDeLogin(ALogin);
  if (EstEleve(FConnexion))
    return ACAS ? FBase->RequetesEleves()->GetEleveDeLoginCAS(ALogin)
                : FBase->RequetesEleves()->GetEleveDeLogin(ALogin);
  return ACAS ? FBase->RequetesResponsable()->GetResponsableDeLoginCAS(ALogin)
              : FBase->RequetesResponsable()->GetResponsableDeLogin(ALogin);
}

void TIdentitesPersonnes::ExigerDroitModification() {
  const TypeDroitPersonne droit = EstPersonnel(FConnexion) ? TypeDroitPersonne::AdministrerServeur
                                  : EstEleve(FConnexion)     ? TypeDroitPersonne::ModifierEleve
                                                             : TypeDroitPersonne::ModifierParent;
  if (!FDroit(droit))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TIdentitesPersonnes::CreerIdentiteInitiale(uint32_t AIndividu, std::string_view ANom) {
  std::string clair;
  ::kc::GenererMotDePasse(FBase, clair);
  TypeMotDePasseChiffre motDePasse;
  motDePasse.SetValeurEnClair(clair);
  std::string proposition;
  // The name is only a proposal; the login stored is the one GetLoginUnique puts in `proposition`.
  FBase->XiAuthentifiant()->GetLoginUnique(PropositionLogin(ANom, FConnexion), FConnexion, proposition);
  TypeLoginChiffre login;
  login.SetValeurEnClair(proposition);
  uint32_t cree = 0;
  {
    // The inner block keeps the guard alive for the service call alone.
    TGardeAppelInterieur interieur;
    ServiceAuthentifiant(FBase)->Creer(AIndividu, FConnexion, TypeGenreAuthentifiant::GAut_Net, login, motDePasse, cree);
  }
}

void TIdentitesPersonnes::ModifierIdentifiantConnexion(uint32_t AIndividu, const TypeLoginChiffre& AIdentifiant) {
  ExigerDroitModification();
  // Spaces go before both the uniqueness test and the write, so the login that is compared is the
  // one that is stored.
  const std::string clair = SansBlancs(AIdentifiant.GetValeurEnClair());
  TypeLoginChiffre login;
  login.SetValeurEnClair(clair);
  const uint32_t authentifiant = Authentifiant(AIndividu, false);
  FBase->XiAuthentifiant()->VerifierArticleExiste(authentifiant);
  // Tested after the existence check, so a person without an identity meets that check's outcome
  // first, even with a blank login.
  if (clair.empty()) LeverResultat<TResultatBaseModificationImpossible>();
  const uint32_t detenteur = Detenteur(clair, false);
  // A person may be given their own login again: if 12 holds "dupont", the call passes for 12 and
  // is refused for 15.
  if (detenteur != 0 && detenteur != AIndividu) LeverResultat<TResultatBaseLoginDejaUtilise>();
  {
    TGardeAppelInterieur interieur;
    ServiceAuthentifiant(FBase)->ModifierLogin(authentifiant, login);
  }
}

void TIdentitesPersonnes::ModifierMotDePasse(uint32_t AIndividu, const TypeMotDePasseChiffre& AMotDePasse,
                                             bool AMasquerMDP) {
  ExigerDroitModification();
  VerifierModificationArticle(TablePersonnes(), AIndividu);
  uint32_t minimum = FBase->XiPublicationSurInternet() ? FBase->XiPublicationSurInternet()->GetLongueurMotDePasse() : 0;
  // Without a publication record, or with a configured length of 0, the minimum is 8.
  if (minimum == 0) minimum = 8;
  if (platform::LongueurUtf16(AMotDePasse.GetValeurEnClair()) < minimum)
    LeverResultat<TResultatBaseModificationElementImpossible>();
  const uint32_t authentifiant = Authentifiant(AIndividu, false);
  // There must already be an identity to carry the password; this method does not create one.
  if (authentifiant == 0) LeverResultat<TResultatBaseModificationImpossible>();
  {
    TGardeAppelInterieur interieur;
    ServiceAuthentifiant(FBase)->ModifierMotDePasse(authentifiant, AMotDePasse, AMasquerMDP);
  }
}

void TIdentitesPersonnes::GenererMotDePasse(uint32_t AIndividu, int32_t ANbCaracteres) {
  ExigerDroitModification();
  VerifierModificationArticle(TablePersonnes(), AIndividu);
  // The upper bound is the alphabet's size: 8 digits plus 23 letters in each case make 54. So 1
  // and 54 pass, while 0 and 55 are refused before anything is generated.
  if (ANbCaracteres < 1 || ANbCaracteres > kTailleAlphabetMotDePasse)
    LeverResultat<TResultatBaseModificationImpossible>();
  TypeMotDePasseChiffre motDePasse;
  motDePasse.SetValeurEnClair(
      TCustomCodage::GetRandomString(ANbCaracteres, true, TypePwdChars{}, TypePwdChars{tcNum, tcMin, tcMaj}));
  const uint32_t authentifiant = Authentifiant(AIndividu, false);
  if (authentifiant == 0) LeverResultat<TResultatBaseModificationImpossible>();
  {
    TGardeAppelInterieur interieur;
    // The masking flag is fixed to false here, whereas ModifierMotDePasse passes on its caller's
    // choice.
    ServiceAuthentifiant(FBase)->ModifierMotDePasse(authentifiant, motDePasse, false);
  }
}

void TIdentitesPersonnes::ModifierIdentifiantCAS(uint32_t AIndividu, const TypeLoginChiffre& AIdentifiantCAS) {
  // Both branches make the same two checks. The order matters only when both would fail, since it
  // decides which error the caller gets; for students the record comes first.
  if (EstEleve(FConnexion)) {
    VerifierModificationArticle(TablePersonnes(), AIndividu);
    ExigerDroitModification();
  } else {
    ExigerDroitModification();
    VerifierModificationArticle(TablePersonnes(), AIndividu);
  }
  const std::string identifiant = SansBlancs(AIdentifiantCAS.GetValeurEnClair());
  const uint32_t existant = Authentifiant(AIndividu, true);
  if (!identifiant.empty()) {
    const uint32_t detenteur = Detenteur(identifiant, true);
    // The person already holds this identifier, so there is nothing to write. This must come
    // before the two refusals below, or saving the same value again would raise an error.
    if (detenteur == AIndividu) return;
    if (detenteur != 0) LeverResultat<TResultatBaseLoginDejaUtilise>();
    // An existing CAS identifier is never overwritten. Going from "a" to "b" takes two calls: an
    // empty value, which deletes "a", then "b", which creates a new identity.
    if (existant != 0) LeverResultat<TResultatBaseIdentifiantCASDejaAffecte>();
    TypeLoginChiffre login;
    login.SetValeurEnClair(identifiant);
    uint32_t cree = 0;
    TGardeAppelInterieur interieur;
    // A CAS identity is created with a default-constructed password, as this method receives none.
    ServiceAuthentifiant(FBase)->Creer(AIndividu, FConnexion, TypeGenreAuthentifiant::GAut_CAS, login,
                                       TypeMotDePasseChiffre(), cree);
    return;
  }
  // An empty or all-space identifier asks for removal; when there is no CAS identity, nothing
  // happens, so clearing twice is harmless.
  if (existant != 0) {
    TGardeAppelInterieur interieur;
    ServiceAuthentifiant(FBase)->Supprimer(existant);
  }
}

}  // namespace kc
