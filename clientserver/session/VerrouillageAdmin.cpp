/*
 * Locks the application after a period without user activity and tells listeners about the lock.
 * The controller runs a timer that reported activity restarts; its expiry calls SurInactivite,
 * which locks through the deferred queue, or at once when no queue is registered. SetVerrouille
 * stops the controller on locking and starts it again on unlocking. The product's lock ties this
 * state to a user: no user means locked.
 */
#include "clientserver/session/VerrouillageAdmin.h"

#include <charconv>
#include <cmath>

#include "app/parametres/ParametresConnexion.h"
#include "clientserver/session/TraitementDiffere.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"

namespace kc {

namespace {

constexpr double kMsParJour = 86400000.0;

// Locks once the closing pass has nothing left to close.
class TTraitementVerrouillageDiffere : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
 public:
  TTraitementVerrouillageDiffere(Intf<IInterface> fiche, Intf<IVerrouillageAdministrationAuthentification> verrou)
      : TTraitementDiffereApresSortieSaisieEtFermetureFiches(std::move(fiche)), FVerrou(std::move(verrou)) {}

 protected:
  bool ExecuterTraitement() override {
    FVerrou->Verrouiller();
    return true;
  }

 private:
  Intf<IVerrouillageAdministrationAuthentification> FVerrou;
};

// The saved delay, when the settings hold an integer.
bool LireDelaiEnregistre(IPersistanceParametresApplicatif* parametres, int32_t& delai) {
  if (!parametres) return false;
  platform::TNoeudXml section;
  int version = 0;
  bool duModele = false;
  if (!parametres->ChercherSection(kSectionControleurActivite, section, version, duModele) || !section) return false;
  const platform::TNoeudXml noeud = section.SelectionnerNoeud("Delai");
  if (!noeud) return false;
  const std::string texte = noeud.Texte();
  int32_t valeur = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  // The whole text must be a number in range: "180" is taken, while "180s", " 180" and an empty
  // text are refused and delai keeps its value.
  if (erreur != std::errc() || fin != texte.data() + texte.size() || texte.empty()) return false;
  delai = valeur;
  return true;
}

}  // namespace

const std::vector<std::pair<int32_t, std::string>>& ChoixDelaisVerrouillage() {
  static const std::vector<std::pair<int32_t, std::string>> choix = {
      {180, "3 min"}, {300, "5 min"}, {600, "10 min"}, {1200, "20 min"}, {1800, "30 min"}, {3600, "60 min"}};
  return choix;
}

TDateTime MaintenantBoucle() {
  return TDateTime(Now().Valeur() +
                   static_cast<double>(platform::TBouclePrincipale::Instance().Decalage().count()) / kMsParJour);
}

// ---- the activity controller

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(Intf<IPersistanceParametresApplicatif> parametres,
                                                               int32_t delai)
    : TImplemente(true),
      FParametres(std::move(parametres)),
      FDelai(delai != 0 ? delai : kDelaiVerrouillageParDefaut),
      FTimer(std::chrono::milliseconds(0), [this] { SurExpiration(); }),
      FEcheance(MaintenantBoucle()) {
  // A saved delay wins over the one passed in; a failed read leaves the value set above.
  LireDelaiEnregistre(FParametres.get(), FDelai);
}

void TControleurActiviteUtilisateur::Arreter() {
  if (FTimer.Actif()) FTimer.SetActif(false);
}

void TControleurActiviteUtilisateur::Demarrer() {
  // A zero or negative delay, which the settings may hold, means no automatic lock.
  if (FDelai <= 0) {
    Arreter();
    return;
  }
  const bool actif = FTimer.Actif();
  // Widened before the multiplication: in 32 bits, a delay above 2,147,483 seconds would overflow.
  // A timer already running gets the new interval, but its FEcheance is not moved.
  FTimer.SetIntervalle(std::chrono::milliseconds(static_cast<int64_t>(FDelai) * 1000));
  if (!actif) Relancer();
}

void TControleurActiviteUtilisateur::Relancer() {
  FTimer.SetActif(false);
  FTimer.SetActif(true);
  // The value counts days: 300 seconds add 300 / 86400, about 0.00347. The clock is
  // MaintenantBoucle, so a remaining time must be computed against that same clock.
  FEcheance = TDateTime(MaintenantBoucle().Valeur() + static_cast<double>(FDelai) / 86400.0);
}

void TControleurActiviteUtilisateur::SetDelai(int32_t secondes) {
  FDelai = secondes;
  if (!FParametres) return;
  platform::TNoeudXml section;
  FParametres->GetSection(kSectionControleurActivite, 0, section, true);
  platform::TNoeudXml delai = section.AjouterFils(section.Document().CreerElement("Delai"));
  delai.AjouterFils(section.Document().CreerTexte(std::to_string(secondes)));
  FParametres->Enregistrer();
}

void TControleurActiviteUtilisateur::SignalerActivite() {
  if (FTimer.Actif()) Relancer();
}

void TControleurActiviteUtilisateur::SignalerMouvementSouris(int16_t x, int16_t y, bool applicationActive) {
  // A report of the position already stored is not activity, so a mouse lying still does not put
  // off the lock. A stopped timer is not revived either.
  if (!FTimer.Actif() || !applicationActive || (x == FSourisX && y == FSourisY)) return;
  FSourisX = x;
  FSourisY = y;
  Relancer();
}

void TControleurActiviteUtilisateur::SurExpiration() {
  // Kept alive while its action runs (the action may drop the last owner).
  Intf<IControleurActiviteUtilisateur> garde(this);
  SurInactivite();
  // The lock may still be waiting in the queue here; stopping the timer keeps it from queuing
  // another one meanwhile.
  FTimer.SetActif(false);
}

void TControleurActiviteUtilisateurVerrouillageIU::SurInactivite() {
  Intf<IVerrouillageAdministrationAuthentification> verrou(FVerrou);
  Intf<IGestionTraitementDiffere> differe;
  if (!TSingletonDictionnaireExtensions::TryGet(differe) || !differe) {
    verrou->Verrouiller();
    return;
  }
  // With a main form, creating the treatment already runs the closing pass; the lock itself comes
  // in a later idle round, once nothing is left to close.
  differe->Ajouter(Intf<ITraitementDiffere>(
      static_cast<ITraitementDiffere*>(Nouveau<TTraitementVerrouillageDiffere>(FFichePrincipale, verrou))));
}

// ---- the lock

TVerrouillageAdmin::TVerrouillageAdmin(Intf<IPersistanceParametresApplicatif> parametres,
                                       Intf<IControleurActiviteUtilisateur> controleur, Intf<IInterface> fichePrincipale)
    : TImplemente(true), FControleur(std::move(controleur)) {
  if (!FControleur)
    FControleur = Intf<IControleurActiviteUtilisateur>(static_cast<IControleurActiviteUtilisateur*>(
        Nouveau<TControleurActiviteUtilisateurVerrouillageIU>(parametres, 0, this, std::move(fichePrincipale))));
  SetEtatVerrou(false, true);
}

TVerrouillageAdmin::~TVerrouillageAdmin() {
  try {
    // A controller owned elsewhere can outlive this lock, so its timer is stopped; an exception
    // must not leave the destructor.
    FControleur->Arreter();
  } catch (...) {
  }
}

void TVerrouillageAdmin::SetEtatVerrou(bool verrou, bool silencieux) {
  FVerrou = verrou;
  if (!silencieux) Notifier(verrou);
}

void TVerrouillageAdmin::Notifier(bool verrou) { FEvenements.Declencher<TEvenementNotificationChangementVerrouillageIU>(verrou); }

void TVerrouillageAdmin::SetVerrouille(bool verrou) {
  if (verrou == FVerrou) return;
  SetEtatVerrou(verrou, true);
  // Notifies on leaving the function, after the timer has changed and even when the controller
  // raised. Listener exceptions are swallowed because one leaving this destructor would end the
  // process.
  struct TNotification {
    TVerrouillageAdmin* v;
    bool etat;
    ~TNotification() {
      try {
        v->Notifier(etat);
      } catch (...) {
      }
    }
  } notification{this, verrou};
  if (verrou)
    FControleur->Arreter();
  else
    FControleur->Demarrer();
}

// Unlike SetVerrouille, notifies even when already locked and lets a listener's exception reach
// the caller.
void TVerrouillageAdmin::Verrouiller() {
  SetEtatVerrou(true, true);
  FControleur->Arreter();
  Notifier(true);
}

void TVerrouillageAdmin::SetDelai(int32_t secondes) {
  FControleur->SetDelai(secondes);
  // Stopped first because Demarrer on a running timer would keep the old deadline; from a stopped
  // one it sets a new deadline.
  FControleur->Arreter();
  FControleur->Demarrer();
}

void TVerrouillageAdmin::ActiverControle(bool actif) {
  if (actif)
    FControleur->Demarrer();
  else
    FControleur->Arreter();
}

// ---- the product's lock

uint32_t TVerrouillageApplicationKC::GetNumeroUtilisateur() {
  TXiUtilisateur* utilisateurs = GetXiUtilisateur();
  return utilisateurs && FIdentUtilisateur ? utilisateurs->NumeroDeIdent(FIdentUtilisateur) : 0;
}

void TVerrouillageApplicationKC::SetNumeroUtilisateur(uint32_t numero) {
  TXiUtilisateur* utilisateurs = GetXiUtilisateur();
  // Stored before the lock changes, so a listener asking for the user gets the new one. Going from
  // one user to another while unlocked notifies nobody, since the lock state stays the same.
  FIdentUtilisateur = utilisateurs && numero ? utilisateurs->IdentDeNumero(numero) : 0;
  SetVerrouille(FIdentUtilisateur == 0);
}

void TVerrouillageApplicationKC::GetLogin(TypeLoginChiffre& login) {
  login = TypeLoginChiffre();
  TXiUtilisateur* utilisateurs = GetXiUtilisateur();
  if (utilisateurs && FIdentUtilisateur) utilisateurs->GetLoginParIdent(FIdentUtilisateur, login);
}

// ---- the countdown panel's text

std::string TexteDelaiRestant(bool verrouille, bool actif, TDateTime echeance, TDateTime maintenant) {
  if (verrouille || !actif) return "off";
  double reste = echeance.Valeur() - maintenant.Valeur();
  if (reste < 0) reste = 0;
  const int64_t secondes = static_cast<int64_t>(std::floor(reste * 86400.0 + 0.5));
  // Under an hour shows minutes and seconds, otherwise hours and minutes: 125 s gives 02'05'' and
  // 4500 s gives 01:15. The test uses the unrounded rest, so 3599.7 s, rounded to 3600, shows
  // 60'00''.
  if (reste < 1.0 / 24)
    return Format("%.2d'%.2d''", {secondes / 60, secondes % 60});
  return Format("%.2d:%.2d", {secondes / 3600, (secondes / 60) % 60});
}

}  // namespace kc
