/*
 * Checks the announcements in which a server and a client describe themselves, in XML and in older
 * binary forms. Tests fill an object, serialise it in a chosen form, then read the bytes into a
 * second object and compare the fields which that form carries. XML is also passed to xmllint and
 * walked element by element, while binary forms are compared by size and offset, since the size is
 * what identifies them. Where a form leaves the version text out, it is computed through the
 * registered application information, so some tests register that for their own duration.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "clientserver/transport/EnvoiHost.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/Xml.h"
#include "tests/Commande.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_transport_envoi_host {

using namespace kc;

namespace {

using TOctets = std::vector<uint8_t>;

std::string Texte(const TOctets& b) { return {b.begin(), b.end()}; }
TOctets Octets(std::string_view t) { return {t.begin(), t.end()}; }

// Assembles the value from its low byte up, whatever the machine's order. The top byte is widened
// to unsigned before the shift, because a byte of 0x80 or more moved by 24 would not fit a signed
// int.
uint32_t Lire32(const TOctets& b, size_t i) {
  return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<uint32_t>(b[i + 3]) << 24);
}

// The element names under the root of an XML announcement, in order.
std::vector<std::string> Elements(const TOctets& xml) {
  platform::TDocumentXml d = platform::TDocumentXml::Charger(Texte(xml));
  std::vector<std::string> noms;
  // Goes through the direct children of the root and skips those that are not elements. Writing
  // "name=text" keeps repeated names, such as the four NumeroVersion, and their order visible in
  // one comparison.
  for (platform::TNoeudXml n = d.ElementDocument().PremierFils(); n; n = n.Suivant())
    if (n.Type() == platform::TTypeNoeudXml::Element) noms.push_back(n.Nom() + "=" + n.Texte());
  return noms;
}

// xmllint --noout on the bytes: 0 when the document is well-formed.
int Xmllint(const TOctets& xml, const std::string& nom) {
  const std::string fichier = essai::DossierEssais() + nom;
  {
    // Closed by the inner scope, so the bytes are on file before xmllint reads them.
    std::ofstream f(fichier, std::ios::binary);
    f.write(reinterpret_cast<const char*>(xml.data()), static_cast<std::streamsize>(xml.size()));
  }
  int code = 0;
  std::string sortie = essais::ExecuterCommande("xmllint --noout '" + fichier + "'", code);
  // xmllint prints its complaints; silence is expected as well as a zero code.
  EXPECT_EQ(sortie, "");
  return code;
}

TEnvoiHostServeur Serveur() {
  TEnvoiHostServeur h;
  h.SetGenreProcess(GP_Serveur);
  h.SetGenreProduit(PNV_KC);
  h.SetNomApplication("KALEIDOCHRONE");
  h.SetVersion(TypeVersion{12, 0, 2, 7});
  h.SetStrVersion("KALEIDOCHRONE 2014 - 0.2.7");
  h.SetPaysDeDistribution(TypePaysDistribution::ITALIE);
  // The characters "<", ">" and "&" have to be escaped in XML, so this name tests writing and
  // reading at once.
  h.SetNomFichier("Planning <2024> & co");
  h.SetHost("serveur.exemple.fr");
  h.SetPortTcp(49300);
  // Above the signed 32-bit range, so it shows how the forms carry a number whose high bit is set.
  h.SetIdentServeurDonnees(0xFFFFFFF0);
  h.SetIdentifiantBase("{6F1C2A3B-0D4E-4F5A-9B8C-7D6E5F4A3B2C}");
  return h;
}

// Registers the application information for a scope.
struct TInformationEnregistree {
  // The constructor registers and the destructor removes, so the registration ends even if a fatal
  // assertion leaves the test early. Tests that expect no registered information rely on that
  // removal.
  TInformationEnregistree() {
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID,
                                                       Intf<IInterface>(CreerInformationApplication().get()));
  }
  ~TInformationEnregistree() { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
};

}  // namespace

TEST(EnvoiHost, XmlServeurBienFormeEtRelu) {
  const TEnvoiHostServeur h = Serveur();
  const TOctets xml = h.Serialiser(VHS_HostServeur);
  // rfind with position 0 can match at the start alone, which makes this a prefix test.
  EXPECT_EQ(Texte(xml).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << Texte(xml);
  EXPECT_EQ(Xmllint(xml, "serveur.xml"), 0);
  // 0xFFFFFFF0 is written as a signed number, hence -16. The application name set in Serveur() has
  // no element here, and the comparisons after reading leave it out.
  EXPECT_EQ(Elements(xml), (std::vector<std::string>{
                               "GenreProcess=GP_Serveur", "GenreProduit=PNV_KC", "NumeroVersion=12",
                               "NumeroVersion=0", "NumeroVersion=2", "NumeroVersion=7",
                               "StrVersion=KALEIDOCHRONE 2014 - 0.2.7", "PaysDistribution=ITALIE",
                               "NomFichier=Planning <2024> & co", "Host=serveur.exemple.fr", "PortTcp=49300",
                               "IdentServeurDonnees=-16", "IdentifiantBase={6F1C2A3B-0D4E-4F5A-9B8C-7D6E5F4A3B2C}"}));

  TEnvoiHostServeur lu;
  // Starts from another form, so the check below proves that the call sets it.
  TypeVersionHostServeur version = VHS_HostServeurOldCR1;
  ASSERT_TRUE(lu.Deserialiser(xml, version));
  EXPECT_EQ(version, VHS_HostServeur);
  EXPECT_EQ(lu.GenreProcess(), h.GenreProcess());
  EXPECT_EQ(lu.GenreProduit(), h.GenreProduit());
  EXPECT_EQ(lu.Version(), h.Version());
  EXPECT_EQ(lu.StrVersion(), h.StrVersion());
  EXPECT_EQ(lu.PaysDeDistribution(), h.PaysDeDistribution());
  EXPECT_EQ(lu.NomFichier(), h.NomFichier());
  EXPECT_EQ(lu.Host(), h.Host());
  EXPECT_EQ(lu.PortTcp(), h.PortTcp());
  EXPECT_EQ(lu.IdentServeurDonnees(), h.IdentServeurDonnees());
  EXPECT_EQ(lu.IdentifiantBase(), h.IdentifiantBase());
}

TEST(EnvoiHost, XmlClient) {
  TEnvoiHostClient h;
  h.SetGenreProcess(GP_ServiceWeb);
  h.SetGenreProduit(PNV_KC);
  h.SetVersion(TypeVersion{12, 0, 2, 1});
  h.SetStrVersion("v");
  h.SetHost("poste.exemple.fr");
  // 10.0.0.1 and 192.168.1.200: the second is negative as a signed Integer.
  h.SetAdressesIpLocales({0x0100000A, 0xC801A8C0});
  h.SetOptions(TypeOptionsLancement{OL_MiseAJour});
  const TOctets xml = h.Serialiser(VHC_HostClient);
  EXPECT_EQ(Xmllint(xml, "client.xml"), 0);
  // The country was not set, so FRANCE is the initial value. The second address, 0xC801A8C0, is
  // 3355551936 unsigned and becomes -939415360 once 4294967296 is taken away.
  EXPECT_EQ(Elements(xml), (std::vector<std::string>{"GenreProcess=GP_ServiceWeb", "GenreProduit=PNV_KC",
                                                     "NumeroVersion=12", "NumeroVersion=0", "NumeroVersion=2",
                                                     "NumeroVersion=1", "StrVersion=v", "PaysDistribution=FRANCE",
                                                     "Host=poste.exemple.fr", "AdresseIpLocale=16777226",
                                                     "AdresseIpLocale=-939415360", "Options=;MAJ;"}));
  TEnvoiHostClient lu;
  ASSERT_TRUE(lu.Deserialiser(xml));
  EXPECT_EQ(lu.AdressesIpLocales(), h.AdressesIpLocales());
  EXPECT_TRUE(lu.Options().Contient(OL_MiseAJour));
  EXPECT_EQ(lu.Host(), "poste.exemple.fr");

  // Without address nor option.
  h.SetAdressesIpLocales({});
  h.SetOptions({});
  const TOctets sans = h.Serialiser(VHC_HostClient);
  EXPECT_EQ(Texte(sans).find("AdresseIpLocale"), std::string::npos);
  EXPECT_NE(Texte(sans).find("<Options>;</Options>"), std::string::npos);
  // Read into the object that still had the option from the previous text, so this also shows that
  // reading clears it.
  ASSERT_TRUE(lu.Deserialiser(sans));
  EXPECT_FALSE(lu.Options().Contient(OL_MiseAJour));
  // The option is found anywhere in the text, between ";".
  ASSERT_TRUE(lu.Deserialiser(Octets("<?xml version=\"1.0\"?><Root><GenreProcess>GP_Client</GenreProcess>"
                                     "<GenreProduit>PNV_KC</GenreProduit><Host>h</Host>"
                                     "<Options>;AUTRE;MAJ;</Options></Root>")));
  EXPECT_TRUE(lu.Options().Contient(OL_MiseAJour));
  // Addresses are expected as decimal integers; the dotted form makes the reading fail.
  EXPECT_FALSE(lu.Deserialiser(Octets("<?xml version=\"1.0\"?><Root><GenreProcess>GP_Client</GenreProcess>"
                                      "<GenreProduit>PNV_KC</GenreProduit><Host>h</Host>"
                                      "<AdresseIpLocale>1.2.3.4</AdresseIpLocale></Root>")));
}

TEST(EnvoiHost, XmlIncompletOuInvalide) {
  // The texts below are glued from this start, an optional middle and the common end, so each case
  // differs from a valid one in a single place.
  const std::string debut = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><GenreProcess>GP_Serveur</GenreProcess>";
  const std::string serveur =
      "<NomFichier>base</NomFichier><Host>h</Host><PortTcp>1</PortTcp>"
      "<IdentServeurDonnees>5</IdentServeurDonnees><IdentifiantBase>id</IdentifiantBase></Root>";
  TEnvoiHostServeur lu;
  TypeVersionHostServeur version;
  // No GenreProduit: false, the other fields kept.
  EXPECT_FALSE(lu.Deserialiser(Octets(debut + "<NumeroVersion>3</NumeroVersion>" + serveur), version));
  EXPECT_EQ(version, VHS_HostServeur);
  EXPECT_EQ(lu.GenreProcess(), GP_Serveur);
  EXPECT_EQ(lu.NomFichier(), "base");
  EXPECT_EQ(lu.IdentServeurDonnees(), 5u);
  // A single number in the text gives a version of one number, without filling up to four.
  EXPECT_EQ(lu.Version(), (TypeVersion{3}));
  const std::string produit = "<GenreProduit>PNV_KC</GenreProduit>";
  // The same text with a product and no version number is accepted, so the version may be missing
  // while the product may not.
  EXPECT_TRUE(lu.Deserialiser(Octets(debut + produit + serveur), version));
  // A version number that is not decimal, a port out of range, a missing
  // server field.
  EXPECT_FALSE(lu.Deserialiser(Octets(debut + produit + "<NumeroVersion>0x3</NumeroVersion>" + serveur), version));
  std::string port = debut + produit + serveur;
  // The 11 characters replaced are "<PortTcp>1<". The new value, 70000, is above 65535, the
  // largest port.
  port.replace(port.find("<PortTcp>1<"), 11, "<PortTcp>70000<");
  EXPECT_FALSE(lu.Deserialiser(Octets(port), version));
  std::string sansHost = debut + produit + serveur;
  // 14 is the length of the whole "<Host>h</Host>" element.
  sansHost.erase(sansHost.find("<Host>h</Host>"), 14);
  EXPECT_FALSE(lu.Deserialiser(Octets(sansHost), version));
  // An unknown name reads as -1.
  EXPECT_TRUE(lu.Deserialiser(Octets(debut + "<GenreProduit>PNV_AUTRE</GenreProduit>"
                                             "<PaysDistribution>LUNE</PaysDistribution>" + serveur),
                              version));
  // The value is kept in one byte, where -1 reads as 0xFF.
  EXPECT_EQ(static_cast<uint8_t>(lu.GenreProduit()), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(lu.PaysDeDistribution()), 0xFF);
  // Not well-formed, or with entities: refused by the XML layer.
  EXPECT_FALSE(lu.Deserialiser(Octets("<?xml version=\"1.0\"?><Root>"), version));
  EXPECT_FALSE(lu.Deserialiser(Octets("<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"x\">]><Root>&e;</Root>"),
                               version));
}

TEST(EnvoiHost, StrVersionCalculeeParLInformationApplication) {
  const std::string xml =
      "<?xml version=\"1.0\"?><Root><GenreProcess>GP_Serveur</GenreProcess><GenreProduit>PNV_KC</GenreProduit>"
      "<NumeroVersion>12</NumeroVersion><NumeroVersion>0</NumeroVersion><NumeroVersion>2</NumeroVersion>"
      "<StrVersion></StrVersion><NomFichier>b</NomFichier><Host>h</Host><PortTcp>1</PortTcp>"
      "<IdentServeurDonnees>1</IdentServeurDonnees><IdentifiantBase>i</IdentifiantBase></Root>";
  TEnvoiHostServeur lu;
  TypeVersionHostServeur version;
  ASSERT_TRUE(lu.Deserialiser(Octets(xml), version));
  // The reading succeeds all the same and leaves the text empty, so the information is optional.
  EXPECT_EQ(lu.StrVersion(), "");  // no application information registered
  TInformationEnregistree information;
  ASSERT_TRUE(lu.Deserialiser(Octets(xml), version));
  Intf<IInformationApplication> i = TSingletonDictionnaireExtensions::Get<IInformationApplication>();
  // The kind here is GAN_ServeurDonnees, for a text that names GP_Serveur, and 3 is the count of
  // version numbers read.
  EXPECT_EQ(lu.StrVersion(), i->TexteProduitVersion(TypeVersion{12, 0, 2}, 3, GAN_ServeurDonnees, PNV_KC, 0));
  EXPECT_FALSE(lu.StrVersion().empty());
}

TEST(EnvoiHost, FormesBinairesServeur) {
  TInformationEnregistree information;
  TEnvoiHostServeur h = Serveur();
  // Deliberately at odds with the PNV_KC set by Serveur(), so the check below can tell that the
  // product was derived from the name read.
  h.SetNomApplication(LibelleProduit(PNV_CARNELIS));
  // One binary form, its exact size and which of the three optional fields it carries.
  struct TCas {
    TypeVersionHostServeur Forme;
    size_t Taille;
    bool Application, Ident, Identifiant;
  };
  // The sizes follow from the fields: the application name adds 252 bytes (108 to 360, 109 to 361)
  // and the base identifier 41 more (361 to 402).
  for (const TCas& c : {TCas{VHS_HostServeurOldCR1, 108, false, false, false},
                        TCas{VHS_HostServeur1, 360, true, false, false},
                        TCas{VHS_HostServeurOldCR, 109, false, true, false},
                        TCas{VHS_HostServeur2, 361, true, true, false},
                        TCas{VHS_HostServeur3, 402, true, true, true}}) {
    SCOPED_TRACE(c.Taille);
    const TOctets b = h.Serialiser(c.Forme);
    ASSERT_EQ(b.size(), c.Taille);
    TEnvoiHostServeur lu;
    // Not a value of the table, so the form compared below must come from the reading.
    TypeVersionHostServeur forme = VHS_HostServeur;
    ASSERT_TRUE(lu.Deserialiser(b, forme));
    EXPECT_EQ(forme, c.Forme);
    EXPECT_EQ(lu.NomFichier(), h.NomFichier());
    EXPECT_EQ(lu.Host(), h.Host());
    EXPECT_EQ(lu.PortTcp(), 49300);
    EXPECT_EQ(lu.Version(), (TypeVersion{12, 0, 2, 7}));
    EXPECT_EQ(lu.NomApplication(), c.Application ? h.NomApplication() : "");
    // The product comes from the application name when one was read.
    EXPECT_EQ(lu.GenreProduit(), c.Application ? PNV_CARNELIS : PNV_NONASSIGNE);
    EXPECT_EQ(lu.IdentServeurDonnees(), c.Ident ? 0xFFFFFFF0 : 0u);
    EXPECT_EQ(lu.IdentifiantBase(), c.Identifiant ? h.IdentifiantBase() : "");
    // StrVersion is computed from the numbers, the product and the kind.
    Intf<IInformationApplication> i = TSingletonDictionnaireExtensions::Get<IInformationApplication>();
    // The kind is GAN_Indefini here, unlike in the XML case where the process was named.
    EXPECT_EQ(lu.StrVersion(), i->TexteProduitVersion(lu.Version(), 4, GAN_Indefini, lu.GenreProduit(), 0));
  }
  TEnvoiHostServeur lu;
  TypeVersionHostServeur forme;
  // Sizes next to the valid ones, such as 107, 110, 359 and 362, must fail: a form is recognised
  // by its exact size. 53 is the size of a client form.
  for (size_t taille : {0, 1, 2, 53, 107, 110, 359, 362, 401, 403})
    EXPECT_FALSE(lu.Deserialiser(TOctets(taille, 0), forme)) << taille;
}

TEST(EnvoiHost, OctetsDesFormesBinaires) {
  TEnvoiHostServeur h;
  h.SetNomFichier("base");
  h.SetHost("h");
  h.SetPortTcp(0x1234);
  h.SetVersion(TypeVersion{1, 2, 3, 4});
  h.SetIdentServeurDonnees(0xA1B2C3D4);
  h.SetIdentifiantBase("ident");
  const TOctets f2 = h.Serialiser(VHS_HostServeurOldCR);
  // Layout of the 109-byte form: a length byte and 50 characters for the file name, a length byte
  // and 31 characters for the host at 51, the port at 83, four 4-byte version numbers from 89, and
  // the server identifier at 105. Numbers have their low byte first, and the bytes not set below
  // must be zero.
  TOctets attendu(109, 0);
  attendu[0] = 4;
  std::memcpy(&attendu[1], "base", 4);
  attendu[51] = 1;
  attendu[52] = 'h';
  attendu[83] = 0x34;
  attendu[84] = 0x12;
  for (int i = 0; i < 4; ++i) attendu[89 + 4 * i] = static_cast<uint8_t>(i + 1);
  attendu[105] = 0xD4;
  attendu[106] = 0xC3;
  attendu[107] = 0xB2;
  attendu[108] = 0xA1;
  EXPECT_EQ(f2, attendu);
  const TOctets f0 = h.Serialiser(VHS_HostServeurOldCR1);
  // In the 108-byte form the port sits one byte later, at 84, and the version numbers start at 92
  // and end the block.
  EXPECT_EQ(f0[84], 0x34);
  EXPECT_EQ(f0[85], 0x12);
  EXPECT_EQ(Lire32(f0, 92), 1u);
  EXPECT_EQ(Lire32(f0, 104), 4u);
  // Form 4: the base identifier in its last 41 bytes.
  TOctets f4(402, 0);
  // The length byte is at 361 and leaves 40 characters for the identifier; the rest of the block
  // may be zero and still be read.
  f4[361] = 3;
  std::memcpy(&f4[362], "xyz", 3);
  TEnvoiHostServeur lu;
  TypeVersionHostServeur forme;
  ASSERT_TRUE(lu.Deserialiser(f4, forme));
  EXPECT_EQ(lu.IdentifiantBase(), "xyz");
  // A length byte beyond its field is cut to the field; one-byte characters
  // are read in Windows-1252.
  TOctets f0b(108, 'a');
  // The announced 255 is cut to the 50 characters of the name and the 200 below to the 31 of the
  // host. The host's first byte, 0xE9, is é in Windows-1252 and becomes the two UTF-8 bytes C3 A9,
  // followed by 30 letters.
  f0b[0] = 255;
  f0b[51] = 200;
  f0b[52] = 0xE9;
  ASSERT_TRUE(lu.Deserialiser(f0b, forme));
  EXPECT_EQ(lu.NomFichier(), std::string(50, 'a'));
  EXPECT_EQ(lu.Host(), "\xC3\xA9" + std::string(30, 'a'));

  TEnvoiHostClient c;
  c.SetGenreProcess(GP_ServiceWeb);
  c.SetGenreProduit(PNV_KC);
  c.SetHost("poste");
  c.SetVersion(TypeVersion{12, 0, 2, 1});
  const TOctets c0 = c.Serialiser(VHC_HostClientOldCR), c1 = c.Serialiser(VHC_HostClientAvant2012),
               c2 = c.Serialiser(VHC_HostClientAvant2013);
  // Each client form ends with four 4-byte version numbers, so they start 16 bytes before the end:
  // at 37, 289 and 290.
  ASSERT_EQ(c0.size(), 53u);
  ASSERT_EQ(c1.size(), 305u);
  ASSERT_EQ(c2.size(), 306u);
  EXPECT_EQ(c0[0], GP_ServiceWeb);
  EXPECT_EQ(c0[1], 5);
  EXPECT_EQ(Lire32(c0, 37), 12u);
  // The fourth version number, 12 bytes after the first.
  EXPECT_EQ(Lire32(c1, 289 + 12), 1u);
  // The longest form inserts the product after the process kind, which moves the host and the
  // version numbers one byte further than in the 305-byte form.
  EXPECT_EQ(c2[1], PNV_KC);
  EXPECT_EQ(c2[2], 5);
  EXPECT_EQ(std::string(c2.begin() + 3, c2.begin() + 8), "poste");
  EXPECT_EQ(Lire32(c2, 290), 12u);
}

}  // namespace essai_transport_envoi_host
