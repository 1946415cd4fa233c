/*
 * Keeps a working copy of the mail profiles in FProfils, lets the user change it, and sends the
 * differences to the service when Valider runs; cancelling sends nothing. Row n of the list shows
 * FProfils[n], and an editable list has one more row for creation. FLigne tells which profile the
 * frame's values belong to, so ReporterFrame has to run before FLigne moves, unless those values
 * are to be dropped. FRemplissage is raised while code fills the list or moves its current row, so
 * that the list's signals are not taken for the user's gestures.
 */
#include "ui/windows/GestionProfilsMessagerie.h"

#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "output/ParametresSmtp.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/Evenements.h"
#include "ui/windows/ParametresMessagerie.h"

namespace kc::ui {

namespace gestion_profils_messagerie {

// Goes through QString so that Unicode blanks are trimmed too, not just ASCII ones.
std::string Trimme(const std::string& texte) { return QString::fromStdString(texte).trimmed().toStdString(); }

// The clear value, empty when it does not unscramble.
std::string EnClair(const TypeValeurChiffree& valeur) {
  try {
    return valeur.GetValeurEnClair();
  } catch (const Exception&) {
    return {};
  }
}

// Compares just the fields the frame can edit. Account and password are compared in clear; two
// values that both fail to unscramble count as equal, since each reads as empty.
bool MemeServeur(const TypeParametresSmtp& a, const TypeParametresSmtp& b) {
  return a.NomServeur == b.NomServeur && a.PortTcpServeur == b.PortTcpServeur &&
         a.AvecAuthentification == b.AvecAuthentification && EnClair(a.Identifiant) == EnClair(b.Identifiant) &&
         EnClair(a.MotDePasse) == EnClair(b.MotDePasse) && a.TLSImplicite == b.TLSImplicite &&
         a.IgnorerStartTls == b.IgnorerStartTls && a.TimeOut == b.TimeOut;
}

// The server part of `source` into `cible`, the rest kept.
void CopierServeur(const TypeParametresSmtp& source, TypeParametresSmtp& cible) {
  // Copied field by field because the source comes from the frame, whose sender fields are mere
  // defaults: assigning the whole structure would wipe the profile's own.
  cible.NomServeur = source.NomServeur;
  cible.PortTcpServeur = source.PortTcpServeur;
  cible.AvecAuthentification = source.AvecAuthentification;
  cible.Identifiant = source.Identifiant;
  cible.MotDePasse = source.MotDePasse;
  cible.TLSImplicite = source.TLSImplicite;
  cible.IgnorerStartTls = source.IgnorerStartTls;
  cible.TimeOut = source.TimeOut;
}

// A created profile keeps its status, however often it is edited: Valider must add it, as the
// service has no identifier for it to modify.
void MarquerModifie(TypeAffProfilMessagerie& ligne) {
  if (ligne.Statut != TypeStatutModificationProfil::SMP_Cree) ligne.Statut = TypeStatutModificationProfil::SMP_Modifie;
}

std::string MessageDe(const std::exception& e) { return e.what(); }

}  // namespace gestion_profils_messagerie

using namespace gestion_profils_messagerie;

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(const Intf<IServiceProfilsMessagerie>& AService,
                                                               bool AModifiable, QWidget* parent)
    : TFicheModaleSkin(parent),
      FService(AService),
      FModifiable(AModifiable),
      FListeProfils(new TNvbsSkinListBox(Client())),
      FPanelParametres(new QWidget(Client())),
      FFrame(nullptr),
      FBtnAnnuler(new TNvbsSkinButton(Client())),
      FBtnValider(new TNvbsSkinButton(Client())) {
  SetAide(false);
  SetConfiguration(false);
  SetFermer(true);
  SetCaption(rs::GestionProfilsMessagerie_RS_Caption());
  FListeProfils->setGeometry(8, 8, 200, 302);
  FListeProfils->setToolTip(QString::fromStdString(rs::GestionProfilsMessagerie_RS_Nom()));
  FPanelParametres->setGeometry(216, 8, 424, 302);
  FPanelParametres->setToolTip(QString::fromStdString(rs::GestionProfilsMessagerie_RS_SelectionnerProfil()));
  FFrame = new TFrameParametresMessagerie(FPanelParametres);
  // Stays hidden until SelectionnerLigne loads a profile into it.
  FFrame->hide();
  // Disabling the panel disables the frame inside it, so a read-only form still shows the values.
  FPanelParametres->setEnabled(FModifiable);
  FBtnAnnuler->SetCaption(rs::ParametresInternet_RS_Annuler());
  FBtnAnnuler->Cancel = true;
  FBtnAnnuler->ModalResult = mrCancel;
  FBtnAnnuler->setGeometry(490, 318, 75, 27);
  FBtnValider->SetCaption(rs::ParametresInternet_RS_Valider());
  FBtnValider->setGeometry(565, 318, 75, 27);
  FBtnValider->OnClick = TNotifyEvent(this, &TFicheGestionProfilsMessagerie::BtnValiderClick);
  SetTailleClient(648, 353);
  // Without a service the form opens on an empty list.
  if (FService) {
    TArrayProfilMessagerie profils;
    FService->RecupererListe(profils);
    for (TypeProfilMessagerie& p : profils) FProfils.push_back({std::move(p), TypeStatutModificationProfil::SMP_NonModifie});
  }
  RemplirListe();
  // The row changes made by RemplirListe and SelectionnerLigne are skipped here; reacting to them
  // would select again in the middle of a refill.
  QObject::connect(FListeProfils, &QListWidget::currentRowChanged, this, [this](int ligne) {
    if (!FRemplissage) SelectionnerLigne(ligne);
  });
  QObject::connect(FListeProfils, &QListWidget::itemChanged, this,
                   [this](QListWidgetItem* item) { ElementModifie(item); });
  FListeProfils->installEventFilter(this);
}

TFicheGestionProfilsMessagerie::~TFicheGestionProfilsMessagerie() { FListeProfils->removeEventFilter(this); }

// The profiles' names, then the creation row when editable.
void TFicheGestionProfilsMessagerie::RemplirListe() {
  // Clearing, adding and colouring rows all make the list emit signals, so the flag covers the
  // whole rebuild.
  FRemplissage = true;
  FListeProfils->clear();
  const Qt::ItemFlags drapeaux = Qt::ItemIsSelectable | Qt::ItemIsEnabled | (FModifiable ? Qt::ItemIsEditable : Qt::NoItemFlags);
  for (const TypeAffProfilMessagerie& p : FProfils) {
    auto* item = new QListWidgetItem(QString::fromStdString(p.Profil.Nom), FListeProfils);
    item->setFlags(drapeaux);
  }
  // The creation row's index equals FProfils.size(), which is how ElementModifie recognises it:
  // with three profiles in rows 0 to 2, it is row 3.
  if (FModifiable) {
    auto* creation =
        new QListWidgetItem(QString::fromStdString(rs::GestionProfilsMessagerie_RS_NouveauProfil()), FListeProfils);
    creation->setFlags(drapeaux);
    creation->setForeground(Qt::gray);
  }
  // An FLigne of -1 leaves the list without a current row.
  FListeProfils->setCurrentRow(FLigne);
  FRemplissage = false;
}

// ASauf is the row being renamed, which may keep its own name; -1 excludes none. The comparison is
// exact, so names differing in case are distinct.
bool TFicheGestionProfilsMessagerie::NomUtilise(const std::string& ANom, int ASauf) const {
  for (size_t i = 0; i < FProfils.size(); ++i)
    if (int(i) != ASauf && FProfils[i].Profil.Nom == ANom) return true;
  return false;
}

// The frame's values into the selected profile when they differ.
void TFicheGestionProfilsMessagerie::ReporterFrame() {
  if (FLigne < 0 || FLigne >= int(FProfils.size()) || !FModifiable) return;
  TypeParametresSmtp lus;
  // If the read throws an Exception, the profile keeps the values it had and its status does not
  // change.
  try {
    FFrame->RecupererParametres(lus);
  } catch (const Exception&) {
    return;
  }
  TypeAffProfilMessagerie& ligne = FProfils[size_t(FLigne)];
  // Equal values leave the status alone, so merely looking at an unchanged profile costs no call
  // in Valider.
  if (MemeServeur(lus, ligne.Profil.Parametres)) return;
  CopierServeur(lus, ligne.Profil.Parametres);
  MarquerModifie(ligne);
}

void TFicheGestionProfilsMessagerie::SelectionnerLigne(int ALigne) {
  // Comes first, while FLigne still designates the profile shown in the frame.
  ReporterFrame();
  // The creation row and a list without current row both give -1: with three profiles, row 2 is
  // kept and row 3 becomes -1.
  FLigne = ALigne >= 0 && ALigne < int(FProfils.size()) ? ALigne : -1;
  if (FLigne < 0) {
    FFrame->hide();
  } else {
    FFrame->ChargerParametres(FProfils[size_t(FLigne)].Profil.Parametres);
    FFrame->show();
  }
  // Needed when the method is called directly; after a click the rows already agree. With FLigne
  // at -1 the list is left as it is, so the creation row can stay current.
  if (FListeProfils->currentRow() != FLigne && FLigne >= 0) {
    FRemplissage = true;
    FListeProfils->setCurrentRow(FLigne);
    FRemplissage = false;
  }
}

bool TFicheGestionProfilsMessagerie::CreerProfil(const std::string& ANom) {
  const std::string nom = Trimme(ANom);
  if (!FModifiable || nom.empty()) return false;
  if (NomUtilise(nom, -1)) {
    MessageErreur(rs::GestionProfilsMessagerie_RS_ProfilExistant());
    return false;
  }
  // The profile being left must receive the frame's values before FLigne is reset below.
  ReporterFrame();
  TypeAffProfilMessagerie ligne;
  ligne.Profil.Nom = nom;
  ligne.Profil.Parametres = ParametresSmtpParDefaut();
  ligne.Statut = TypeStatutModificationProfil::SMP_Cree;
  FProfils.push_back(std::move(ligne));
  FLigne = -1;
  RemplirListe();
  // The new profile is the last of the vector; selecting it loads the default settings into the
  // frame.
  SelectionnerLigne(int(FProfils.size()) - 1);
  return true;
}

// Answers false for an unchanged name as well: "Bureau" retyped with blanks around it trims to the
// same name, and ElementModifie then restores the row's text.
bool TFicheGestionProfilsMessagerie::RenommerProfil(int ALigne, const std::string& ANom) {
  const std::string nom = Trimme(ANom);
  if (!FModifiable || ALigne < 0 || ALigne >= int(FProfils.size()) || nom.empty()) return false;
  TypeAffProfilMessagerie& ligne = FProfils[size_t(ALigne)];
  if (ligne.Profil.Nom == nom) return false;
  if (NomUtilise(nom, ALigne)) {
    MessageErreur(rs::GestionProfilsMessagerie_RS_ProfilExistant());
    return false;
  }
  ligne.Profil.Nom = nom;
  MarquerModifie(ligne);
  return true;
}

bool TFicheGestionProfilsMessagerie::SupprimerLigne(int ALigne) {
  if (!FModifiable || ALigne < 0 || ALigne >= int(FProfils.size())) return false;
  if (ALigne == FLigne) FLigne = -1;  // its frame values go with it
  // Runs before the erase because it indexes by FLigne, and the erase shifts the rows after ALigne
  // down by one.
  ReporterFrame();
  const TypeAffProfilMessagerie& ligne = FProfils[size_t(ALigne)];
  // The identifier is saved before the erase. A profile created in this session is unknown to the
  // service and is simply dropped.
  if (ligne.Statut != TypeStatutModificationProfil::SMP_Cree) FSupprimes.push_back(ligne.Profil.Identifiant);
  FProfils.erase(FProfils.begin() + ALigne);
  FLigne = -1;
  FFrame->hide();
  RemplirListe();
  return true;
}

// An edit in the list: the creation row creates, another row renames; a
// refused name puts the row's text back.
void TFicheGestionProfilsMessagerie::ElementModifie(QListWidgetItem* item) {
  if (FRemplissage) return;
  const int ligne = FListeProfils->row(item);
  const std::string texte = item->text().toStdString();
  bool fait = false;
  if (ligne == int(FProfils.size())) {
    // Closing the creation row's editor with its prompt text unchanged creates nothing.
    if (texte != rs::GestionProfilsMessagerie_RS_NouveauProfil()) fait = CreerProfil(texte);
  } else {
    fait = RenommerProfil(ligne, texte);
  }
  // After a successful creation the list is already rebuilt; after a rename the row already shows
  // the typed text.
  if (!fait) RemplirListe();
}

bool TFicheGestionProfilsMessagerie::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FListeProfils && evenement->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Delete && FModifiable) {
    // On the creation row, or without a current row, nothing is deleted, but the key is still
    // consumed.
    SupprimerLigne(FListeProfils->currentRow());
    return true;
  }
  return TFicheModaleSkin::eventFilter(objet, evenement);
}

void TFicheGestionProfilsMessagerie::Valider() {
  ReporterFrame();
  if (!FService) return;
  int echecs = 0;
  std::string messages;
  // Deletions go first: NomUtilise looks at FProfils alone, so a new profile may carry the name of
  // a deleted one.
  for (const std::string& identifiant : FSupprimes) {
    try {
      FService->SupprimerProfil(identifiant);
    } catch (const std::exception& e) {
      ++echecs;
      messages += "\r\n" + MessageDe(e);
      break;
    }
  }
  // Runs even when a deletion failed, and goes on after a failure. One failed deletion and two
  // failed additions make a count of 3.
  for (const TypeAffProfilMessagerie& ligne : FProfils) {
    try {
      if (ligne.Statut == TypeStatutModificationProfil::SMP_Cree)
        FService->AjouterProfil(ligne.Profil);
      else if (ligne.Statut == TypeStatutModificationProfil::SMP_Modifie)
        FService->ModifierProfil(ligne.Profil.Identifiant, ligne.Profil);
    } catch (const std::exception& e) {
      ++echecs;
      messages += "\r\n" + MessageDe(e);
    }
  }
  if (echecs > 0) MessageErreur(Format(rs::GestionProfilsMessagerie_RS_Echecs_D(), {echecs}) + messages);
}

// The form closes with mrOk even if Valider reported failures.
void TFicheGestionProfilsMessagerie::BtnValiderClick(QObject*) {
  Valider();
  SetModalResultForme(this, mrOk);
}

void GererProfilsMessagerie(const Intf<IServiceProfilsMessagerie>& AService, bool AModifiable) {
  TFicheGestionProfilsMessagerie fiche(AService, AModifiable);
  fiche.ShowModal();
}

}  // namespace kc::ui
