// The common print and mail option sets in a property tree: recipients
// (de-duplicated, ordered, incomplete entries dropped), the mail texts by
// origin, the product's mail-merge subject and print alert.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/SauvegardeurTLV.h"
#include "output/OptionsImpressionCommun.h"

namespace kc::essai_output_options_impression_commun {
namespace {

using VP = TypeValeurProp;

// Checks how mail recipients and the common print options travel through a property tree. Objects
// are filled, written with EcrireProps or EcrireOptions, then read into a fresh object that can
// only know what the tree held. The recipient table is tested alone first, then nested under
// OptionsEmail in the full option set, which also passes through a TLV stream. The last test reads
// an empty tree to see the defaults, including a mail-merge subject built from the establishment
// name. Each test builds its own trees and shares no state with the others.
TEST(OptionsImpressionCommun, DestinatairesDedoublonnesEtIncompletsEcartes) {
  TProprietes p;
  p.Ajouter("EmailsDestinataires.No0.Nom", VP::DeString("Alice"));
  p.Ajouter("EmailsDestinataires.No0.Email", VP::DeString("a@x.fr"));
  p.Ajouter("EmailsDestinataires.No1.Nom", VP::DeString("Sans adresse"));
  // Same address as No0 under another name: the address alone identifies a recipient, and the
  // first entry keeps its place and name.
  p.Ajouter("EmailsDestinataires.No2.Nom", VP::DeString("Alice bis"));
  p.Ajouter("EmailsDestinataires.No2.Email", VP::DeString("a@x.fr"));
  p.Ajouter("EmailsDestinataires.No3.Email", VP::DeString("A@x.fr"));  // case matters
  p.Ajouter("EmailsDestinataires.Autre.Email", VP::DeString("autre@x.fr"));
  // A leaf directly under the list, not a sub-tree with an Email inside, so it is no recipient. Of
  // the six names, No0, No3 and Autre remain.
  p.Ajouter("EmailsDestinataires.PasUnArbre", VP::DeString("ignore@x.fr"));
  TTableEmailDestinataires t;
  t.LireProps(p);
  ASSERT_EQ(t.Count(), 3);
  EXPECT_EQ(t.NomDeElement(0), "Alice");
  EXPECT_EQ(t.EmailDeElement(1), "A@x.fr");
  EXPECT_EQ(t.NomDeElement(1), "");
  EXPECT_EQ(t.EmailDeElement(2), "autre@x.fr");  // any sub-tree name, after the numbered ones
  // Adding by hand follows the same two rules as reading, and a refused entry is reported by
  // false.
  EXPECT_FALSE(t.AjouterElement("x", ""));
  EXPECT_FALSE(t.AjouterElement("x", "a@x.fr"));
}

TEST(OptionsImpressionCommun, DouzeDestinatairesGardentLeurOrdre) {
  TTableEmailDestinataires t;
  // Twelve entries reach two-digit numbers: sorted as text, No10 and No11 would come before No2
  // and the order check below would fail.
  for (int i = 0; i < 12; ++i) t.AjouterElement("n" + std::to_string(i), std::to_string(i) + "@x.fr");
  TProprietes p;
  // This old entry has a valid address, so if writing did not clear the list first, the reread
  // would find 13 recipients.
  p.Ajouter("EmailsDestinataires.Ancien.Email", VP::DeString("ancien@x.fr"));
  t.EcrireProps(p);
  EXPECT_FALSE(p.ProprieteExiste("EmailsDestinataires.Ancien"));  // emptied first
  TTableEmailDestinataires lu;
  lu.LireProps(p);
  ASSERT_EQ(lu.Count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(lu.EmailDeElement(i), std::to_string(i) + "@x.fr");
}

TEST(OptionsImpressionCommun, ClesEcritesEtRelues) {
  TOptionsImpressionCommunKC o;
  o.FRepertoirePDF = "/pdf";
  o.FRepertoireICAL = "/ical";
  o.FPublipostageAvecEtiquettes = true;
  o.FNumeroEnteteRemplace = 4;
  o.FObjetMailPublipostage = "Objet";
  o.FDeclencherAlerteImpression = true;
  // Differs from the default of 100, so a limit lost on the way cannot pass unnoticed.
  o.FLimiteAlerteImpression = 250;
  auto& e = o.OptionsEmail();
  e.ListeDestinataire().AjouterElement("Bob", "b@x.fr");
  // Only two origins get texts, yet the keys of the others are expected below too: empty texts are
  // written as well.
  e.InfosMail(TOptionsEmailCommun::OrigineListeSalle) = {"Salle", "Corps salle"};
  e.InfosMail(TOptionsEmailCommun::OrigineListeEtudiant) = {"Étudiants", "Corps"};
  e.FObjetMailCoursSansInfos = "Cours";
  e.FIdentMailCours = 9;
  TProprietes p;
  o.EcrireOptions(p);

  std::vector<std::string> cles;
  for (const auto& f : p.Feuilles()) cles.push_back(f.PathProp);
  const std::vector<std::string> attendu = {
      "AlerteImpression.Declencher",
      "AlerteImpression.Limite",
      "NumeroEnteteRemplace",
      "ObjetMailPublipostage",
      "OptionsEmail.ContenuMailCommun.ContenuCoursSansInfos",
      "OptionsEmail.ContenuMailCommun.FicheCours.Contenu",
      "OptionsEmail.ContenuMailCommun.FicheCours.Objet",
      "OptionsEmail.ContenuMailCommun.IdentCoursSansInfos",
      "OptionsEmail.ContenuMailCommun.ListeAutre.Contenu",
      "OptionsEmail.ContenuMailCommun.ListeAutre.Objet",
      "OptionsEmail.ContenuMailCommun.ListeEnseignant.Contenu",
      "OptionsEmail.ContenuMailCommun.ListeEnseignant.Objet",
      "OptionsEmail.ContenuMailCommun.ListeEtudiant.Contenu",
      "OptionsEmail.ContenuMailCommun.ListeEtudiant.Objet",
      "OptionsEmail.ContenuMailCommun.ListeIntervenant.Contenu",
      "OptionsEmail.ContenuMailCommun.ListeIntervenant.Objet",
      "OptionsEmail.ContenuMailCommun.ListeSalle.Contenu",
      "OptionsEmail.ContenuMailCommun.ListeSalle.Objet",
      "OptionsEmail.ContenuMailCommun.ObjetCoursSansInfos",
      "OptionsEmail.EmailsDestinataires.No0.Email",
      "OptionsEmail.EmailsDestinataires.No0.Nom",
      "PublipostageAvecEtiquettes",
      "RepertoireICAL",
      "RepertoirePDF",
  };
  // Compares whole sequences: a missing, extra or renamed key fails, and so does a leaf out of
  // path order.
  EXPECT_EQ(cles, attendu);

  // Through the binary store, as the print definitions keep them.
  TMemoryStream flux;
  TSauvegardeurTLV::EcrireTLV(&p, flux);
  // The same stream is read back, so reading has to restart at the first byte written.
  flux.SetPosition(0);
  TProprietes relu;
  ASSERT_EQ(TSauvegardeurTLV::LireTLV(relu, flux), 0);
  TOptionsImpressionCommunKC l;
  l.LireOptions(relu);
  EXPECT_EQ(l.FRepertoirePDF, "/pdf");
  EXPECT_EQ(l.FRepertoireICAL, "/ical");
  EXPECT_TRUE(l.FPublipostageAvecEtiquettes);
  EXPECT_EQ(l.FNumeroEnteteRemplace, 4u);
  EXPECT_EQ(l.FObjetMailPublipostage, "Objet");
  EXPECT_TRUE(l.FDeclencherAlerteImpression);
  EXPECT_EQ(l.FLimiteAlerteImpression, 250);
  EXPECT_EQ(l.OptionsEmail().ListeDestinataire().EmailDeElement(0), "b@x.fr");
  EXPECT_EQ(l.OptionsEmail().InfosMail(TOptionsEmailCommun::OrigineListeSalle).Contenu, "Corps salle");
  EXPECT_EQ(l.OptionsEmail().InfosMail(TOptionsEmailCommun::OrigineListeEtudiant).Objet, "Étudiants");
  EXPECT_EQ(l.OptionsEmail().FObjetMailCoursSansInfos, "Cours");
  EXPECT_EQ(l.OptionsEmail().FIdentMailCours, 9u);
}

TEST(OptionsImpressionCommun, ValeursParDefautEtObjetDePublipostage) {
  const struct {
    std::string etablissement;
    std::string objet;
  } cas[] = {{"", ""}, {"Université du Nord", "Message Université du Nord"}};
  // Without an establishment name the subject stays empty, rather than becoming a lone "Message ".
  for (const auto& c : cas) {
    TOptionsImpressionCommunKC o([&] { return c.etablissement; });
    TProprietes vide;
    o.LireOptions(vide);
    EXPECT_EQ(o.FObjetMailPublipostage, c.objet);
    EXPECT_FALSE(o.FDeclencherAlerteImpression);
    EXPECT_EQ(o.FLimiteAlerteImpression, 100);
    // Casting each index to the enum needs origins numbered from 0 without gaps.
    for (int i = 0; i < TOptionsEmailCommun::kNbOrigines; ++i) {
      const auto& m = o.OptionsEmail().InfosMail(static_cast<TOptionsEmailCommun::TypeOrigineEnvoiMail>(i));
      EXPECT_TRUE(m.Objet.empty() && m.Contenu.empty());
    }
  }
  // A stored subject wins over the establishment's.
  TOptionsImpressionCommunKC o([] { return std::string("Lycée"); });
  TProprietes p;
  p.Ajouter("ObjetMailPublipostage", VP::DeString("Mon objet"));
  o.LireOptions(p);
  // The fallback would have given "Message Lycée", so this result can only come from the tree.
  EXPECT_EQ(o.FObjetMailPublipostage, "Mon objet");
}

}  // namespace
}  // namespace kc::essai_output_options_impression_commun
