// The teachers interface over a published base whose resource, teacher,
// reference-list and photo services record every call and apply the
// changes to the base as the data server's broadcast would; some calls are
// refused on demand. Reads and changes go through SOAP requests to the run
// time.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"
#include "model/Professeurs.h"
#include "model/Ressources.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ressource_idl.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/EssaisHttp.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_enseignants {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using essai_svcw::TRetourSoap;
using kc::essai::EcrireFichier;
using kc::essai::Executer;

namespace {

using essai_svcw::kRefusService;
using essai_svcw::kRejet;

// Each request here goes to the teachers interface with its own key type. parties pairs parameter
// names with their text; a parameter left out of it is simply not sent. The tests read an empty
// Faute as success and take the results, in order, from Valeurs.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWEnseignants", "TKcSvcWCleEnseignant", operation, parties);
}
std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }
std::string Repeter(char c, size_t n) { return std::string(n, c); }

// Base64 of bytes, and bytes of base64 (the SOAP byte arrays).
std::string EnBase64(const std::vector<uint8_t>& o) {
  // The position of a character in this string is its six-bit value, so the order must match the
  // ranges that DeBase64 tests by hand.
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  for (size_t i = 0; i < o.size(); i += 3) {
    // Three bytes make a 24-bit group, cut below into four indexes of six bits. Bytes past the end
    // count as zero and their characters become '='. The single byte 77 gives 77 << 16, hence the
    // indexes 19 and 16 and the text "TQ==".
    const uint32_t v = uint32_t{o[i]} << 16 | (i + 1 < o.size() ? uint32_t{o[i + 1]} << 8 : 0) |
                       (i + 2 < o.size() ? o[i + 2] : 0);
    s += t[v >> 18 & 63];
    s += t[v >> 12 & 63];
    s += i + 1 < o.size() ? t[v >> 6 & 63] : '=';
    s += i + 2 < o.size() ? t[v & 63] : '=';
  }
  return s;
}
std::vector<uint8_t> DeBase64(const std::string& s) {
  std::vector<uint8_t> o;
  uint32_t v = 0;
  int n = 0;
  for (char c : s) {
    int d = -1;
    if (c >= 'A' && c <= 'Z') d = c - 'A';
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
    else if (c >= '0' && c <= '9') d = c - '0' + 52;
    else if (c == '+') d = 62;
    else if (c == '/') d = 63;
    // Anything outside the alphabet is skipped, line breaks and the '=' padding included. Padding
    // therefore never counts in n, and the number of characters left over at the end tells how
    // many bytes remain.
    if (d < 0) continue;
    v = v << 6 | uint32_t(d);
    if (++n == 4) {
      o.push_back(uint8_t(v >> 16));
      o.push_back(uint8_t(v >> 8));
      o.push_back(uint8_t(v));
      n = 0;
      v = 0;
    }
  }
  // Three characters left hold 18 bits: two bytes and two filler bits. Two characters hold 12
  // bits: one byte and four filler bits. "TQ==" leaves 19 << 6 | 16 = 1232, and 1232 >> 4 gives
  // back 77. A lone character holds less than a byte and is dropped.
  if (n == 3) {
    o.push_back(uint8_t(v >> 10));
    o.push_back(uint8_t(v >> 2));
  } else if (n == 2) {
    o.push_back(uint8_t(v >> 4));
  }
  return o;
}

// A picture of the size: a smooth gradient, or pseudo-random noise (which
// JPEG cannot compress much).
platform::TImageRGB Image(int32_t largeur, int32_t hauteur, bool bruit) {
  platform::TImageRGB image;
  image.Largeur = largeur;
  image.Hauteur = hauteur;
  // Three bytes a pixel, row after row with no filler between rows; the pointer computed in the
  // loop relies on this layout. The product is made in size_t so that it does not overflow 32
  // bits.
  image.Pixels.resize(size_t(largeur) * size_t(hauteur) * 3);
  // The starting value is fixed, so the noise is the same on every run and the size checks made on
  // the encoded pictures stay repeatable.
  uint32_t graine = 12345;
  for (int32_t y = 0; y < hauteur; ++y)
    for (int32_t x = 0; x < largeur; ++x) {
      uint8_t* p = &image.Pixels[(size_t(y) * size_t(largeur) + size_t(x)) * 3];
      if (bruit) {
        for (int c = 0; c < 3; ++c) {
          // The unsigned product wraps modulo 2^32 by definition, which this generator relies on.
          // The byte is taken from bits 16 to 23 because the low bits of such a sequence repeat
          // after very few steps.
          graine = graine * 1103515245u + 12345u;
          p[c] = uint8_t(graine >> 16);
        }
      } else {
        // The divisor is at least 1, so a picture one pixel wide or high does not divide by zero.
        // At width 120, x runs from 0 to 119 and the red value from 0 to 255.
        p[0] = uint8_t(x * 255 / std::max(largeur - 1, 1));
        p[1] = uint8_t(y * 255 / std::max(hauteur - 1, 1));
        p[2] = 128;
      }
    }
  return image;
}
// EXPECT and not ASSERT: the fatal form of the macro needs a function returning void. After a
// failed encoding the test goes on with whatever the encoder left in o.
std::vector<uint8_t> Jpeg(const platform::TImageRGB& image, int32_t qualite) {
  std::vector<uint8_t> o;
  EXPECT_TRUE(platform::EncoderJPEG(image, qualite, o));
  return o;
}

// Fixture of all the tests below: three teachers and one room in the base, and recording services
// whose behaviours write to that same base. A test prepares state directly through Changer or
// EcrireAuthentifiant, sends requests with Soap, then looks at the message, the recorded calls and
// the base.
class TEnseignantsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // The fixture keeps only the addresses of the recorders, to program them, to read their calls
    // and to clear those between steps.
    Ressources = &Inscrire<IServiceRessource>();
    Professeurs = &Inscrire<IServiceProfesseur>();
    Photos = &Inscrire<IServicePhoto>();
    LecturePhotos = &Inscrire<IServicePhotoServeur>();
    // These names serve three times: as arguments of Liste, as prefixes in the output of Appels(),
    // and as the first half of refusal keys such as "Civilite.Creer". Changing one means changing
    // the expectations too.
    Listes["Civilite"] = &Inscrire<IServiceCivilite>();
    Listes["Lieu"] = &Inscrire<IServiceLieu>();
    Listes["Pays"] = &Inscrire<IServicePays>();
    Listes["Province"] = &Inscrire<IServiceProvince>();
    // Comes after the registrations because it dereferences the service pointers and the entries
    // of Listes, which are null or absent before.
    Programmer();

    // The teachers are written straight to the table, so a test starts with no recorded call.
    // Their order of creation matters: the list of all teachers and the sort by key are expected
    // to give Dupont, Martin, Zola.
    Dupont = CreerProfesseur("Dupont", "Jean", "DUP");
    Martin = CreerProfesseur("Martin", "Alice", "MAR");
    // Martin is the one teacher given a UID here. The lookup by UID, the sort by UID and the
    // password test depend on it.
    Changer(Martin, [](TypeRessource& r) { r.Identifiant = "uid-alice"; });
    Zola = CreerProfesseur("Zola", "Emile", "ZOL");
    // A room lives in the same table as the teachers, so its key names a real record of another
    // genre. That is a different case from a key such as 777, which names nothing.
    TypeRessource salle;
    Racine->XiRessource()->InitialiserRessource(salle, TypeGenreRessource::Salle);
    salle.Nom = "Amphi";
    salle.Code = "AMP";
    Amphi = Racine->XiRessource()->Creer(salle);
  }
  void TearDown() override {
    // The extensions sit in a singleton that outlives the test. A session left there with its
    // administrator flag set would change the rights seen by the next test.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  // A change of the teacher named by ANumeroRessource, on whichever service
  // the treatment calls.
  template <class F>
  void Champ(TServiceEnregistreur* service, const std::string& op, F appliquer) {
    // The operation name and the function are captured by value because the behaviour runs long
    // after Champ has returned.
    service->Comportements[op] = [this, op, appliquer](const TAppel& a) {
      // Refusees is read when the call comes, not when the behaviour is set, so a test can refuse
      // and accept the same operation in turn. The exception leaves before the record is touched,
      // yet the call still shows in Appels().
      if (Refusees.count(op)) throw Exception(kRefusService);
      Changer(a.Valeur<uint32_t>("ANumeroRessource"), [&](TypeRessource& r) { appliquer(r, a); });
    };
  }
  // One creation behaviour for the four lists: the member pointer says which field of T takes the
  // text, and texte names the service parameter that carries it. The table is captured by
  // reference and must outlive the service calls.
  template <class T, class Table>
  void Liste(const std::string& nom, Table& table, std::string T::*champ, const char* texte) {
    Listes[nom]->Comportements["Creer"] = [this, nom, &table, champ, texte](const TAppel& a) {
      // The key carries the list's name because the lists share the operation name "Creer", and
      // "Creer" alone refuses the creation of a teacher.
      if (Refusees.count(nom + ".Creer")) throw Exception(kRefusService);
      T t{};
      t.*champ = a.Valeur<std::string>(texte);
      // Resolved at compile time, so the two extra fields are only compiled, and the two extra
      // parameters only read, for countries.
      if constexpr (std::is_same_v<T, TypePays>) {
        t.Nationalite = a.Valeur<std::string>("ANationalite");
        t.Code = a.Valeur<std::string>("ACode");
      }
      // ANumeroCree is an output: Valeur gives a reference to the argument, and the caller finds
      // the number of the new entry there.
      a.Valeur<uint32_t>("ANumeroCree") = table.Creer(t);
    };
  }
  // Like Champ for a yes/no field, with a second way to fail: the operation's name in Refusees
  // raises an exception, while the name followed by ".Resultat" answers with an error result and
  // raises nothing. The treatment has to notice both.
  template <class F>
  void Consentement(const std::string& op, const char* parametre, F appliquer) {
    Professeurs->Comportements[op] = [this, op, parametre, appliquer](const TAppel& a) {
      if (Refusees.count(op)) throw Exception(kRefusService);
      // An error result: the change did not happen.
      if (Refusees.count(op + ".Resultat")) {
        a.Repondre(essai_traitements::Resultat<TResultatBaseModificationImpossible>());
        return;
      }
      Changer(a.Valeur<uint32_t>("ANumeroRessource"), [&](TypeRessource& r) { appliquer(r, a.Valeur<bool>(parametre)); });
    };
  }

  // Gives each service operation that changes something the effect it should have on the base, so
  // that a later SOAP read sees the change. The strings must match the operation and parameter
  // names of the services, since they are looked up by text.
  void Programmer() {
    using R = TypeRessource;
    Champ(Ressources, "ModifierNom", [](R& r, const TAppel& a) { r.Nom = a.Valeur<std::string>("ANom"); });
    Champ(Ressources, "ModifierCode", [](R& r, const TAppel& a) { r.Code = a.Valeur<std::string>("ACode"); });
    Champ(Ressources, "ModifierIdentifiant",
          [](R& r, const TAppel& a) { r.Identifiant = a.Valeur<std::string>("AIdentifiant"); });
    Champ(Ressources, "ModifierEmail", [](R& r, const TAppel& a) { r.Email = a.Valeur<std::string>("AEmail"); });
    Champ(Ressources, "ModifierProprio",
          [](R& r, const TAppel& a) { r.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
    Champ(Professeurs, "ModifierPrenom", [](R& r, const TAppel& a) { r.Prenom = a.Valeur<std::string>("APrenom"); });
    // The service takes the maiden name under ANom, like the ordinary name, although the SOAP
    // parameter is ANomJeuneFille.
    Champ(Professeurs, "ModifierNomJF", [](R& r, const TAppel& a) { r.NomJF = a.Valeur<std::string>("ANom"); });
    Champ(Professeurs, "ModifierDate", [](R& r, const TAppel& a) { r.InfoNaissance.Date = a.Valeur<TDateTime>("ADate"); });
    Champ(Professeurs, "ModifierAdresse1", [](R& r, const TAppel& a) { r.Adresse.Adresse1 = a.Valeur<std::string>("AAdresse"); });
    Champ(Professeurs, "ModifierAdresse2", [](R& r, const TAppel& a) { r.Adresse.Adresse2 = a.Valeur<std::string>("AAdresse"); });
    Champ(Professeurs, "ModifierAdresse3", [](R& r, const TAppel& a) { r.Adresse.Adresse3 = a.Valeur<std::string>("AAdresse"); });
    Champ(Professeurs, "ModifierAdresse4", [](R& r, const TAppel& a) { r.Adresse.Adresse4 = a.Valeur<std::string>("AAdresse"); });
    Champ(Professeurs, "ModifierCodePostal",
          [](R& r, const TAppel& a) { r.Adresse.CodePostal = a.Valeur<std::string>("ACodePostal"); });
    Champ(Professeurs, "ModifierTelephoneFixe",
          [](R& r, const TAppel& a) { r.Telephone.Fixe = a.Valeur<std::string>("ATelephoneFixe"); });
    Champ(Professeurs, "ModifierTelephonePortable",
          [](R& r, const TAppel& a) { r.Telephone.Portable.Numero = a.Valeur<std::string>("ATelephonePortable"); });
    Champ(Professeurs, "ModifierTelephonePortableIndicatif",
          [](R& r, const TAppel& a) { r.Telephone.Portable.Indicatif = a.Valeur<std::string>("AIndicatifPortable"); });
    Champ(Professeurs, "ModifierCivilite",
          [](R& r, const TAppel& a) { r.NumeroCivilite = a.Valeur<uint32_t>("ANumeroCivilite"); });
    Champ(Professeurs, "ModifierVille", [](R& r, const TAppel& a) { r.Adresse.Ville = a.Valeur<uint32_t>("ANumeroVille"); });
    Champ(Professeurs, "ModifierPays", [](R& r, const TAppel& a) { r.Adresse.NumeroPays = a.Valeur<uint32_t>("ANumeroPays"); });
    Champ(Professeurs, "ModifierProvince",
          [](R& r, const TAppel& a) { r.Adresse.NumeroProvince = a.Valeur<uint32_t>("ANumeroProvince"); });
    Consentement("ModifierReceptionSMS", "AAvecReceptionSMS", [](R& r, bool v) { r.AvecReceptionSMS = v; });
    Consentement("ModifierReceptionEMAIL", "AAvecReceptionEMAIL", [](R& r, bool v) { r.AvecReceptionEMAIL = v; });
    Professeurs->Comportements["Creer"] = [this](const TAppel& a) {
      // Noted before the refusal is looked at, so a refused creation is listed as well. The order
      // is code, name, first name, then the annual figure turned into text.
      CreationsDemandees.push_back({a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ANom"),
                                    a.Valeur<std::string>("APrenom"),
                                    std::to_string(a.Valeur<int32_t>("AApportAnnuel"))});
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      // The number made by CreerProfesseur goes back through the output parameter. No UID comes
      // with this call; the treatment assigns it with a second one, ModifierIdentifiant.
      a.Valeur<uint32_t>("ANumeroCree") =
          CreerProfesseur(a.Valeur<std::string>("ANom"), a.Valeur<std::string>("APrenom"), a.Valeur<std::string>("ACode"));
    };
    // NonSupprimables is filled by a test after this line has run, so the helper has to work on
    // the set itself and not on a copy taken now.
    Ressources->Comportements["SupprimerTableau"] =
        essai_traitements::SuppressionTableau(*Racine->XiRessource(), "ATableauRessources", Supprimes, NonSupprimables);
    // Refusal depends here on the login received and not on the operation. A test can thus let the
    // clearing through and refuse the new login, or the old one when it is put back. The request
    // is listed before it is refused.
    Professeurs->Comportements["ModifierIdentifiantCAS"] = [this](const TAppel& a) {
      const std::string login = a.Valeur<TypeLoginChiffre>("AIdentifiantCAS").GetValeurEnClair();
      LoginsCASDemandes.push_back(login);
      if (LoginsCASRefuses.count(login)) throw Exception(kRefusService);
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroRessource"), TypeGenreAuthentifiant::GAut_CAS, login, std::nullopt);
    };
    // This behaviour and the password one write the same kind of credential, GAut_Net, each giving
    // one half and passing nullopt for the other.
    Professeurs->Comportements["ModifierIdentifiantConnexion"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierIdentifiantConnexion")) throw Exception(kRefusService);
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroRessource"), TypeGenreAuthentifiant::GAut_Net,
                          a.Valeur<TypeLoginChiffre>("AIdentifiant").GetValeurEnClair(), std::nullopt);
    };
    Professeurs->Comportements["ModifierMotDePasse"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierMotDePasse")) throw Exception(kRefusService);
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroRessource"), TypeGenreAuthentifiant::GAut_Net, std::nullopt,
                          a.Valeur<TypeMotDePasseChiffre>("AMotDePasse").GetValeurEnClair());
    };
    Liste<TypeCivilite>("Civilite", *Racine->XiCivilite(), &TypeCivilite::Nom, "ANom");
    Liste<TypeLieu>("Lieu", *Racine->XiLieu(), &TypeLieu::Libelle, "ALibelle");
    Liste<TypePays>("Pays", *Racine->XiPays(), &TypePays::Nom, "ANom");
    Liste<TypeProvince>("Province", *Racine->XiProvince(), &TypeProvince::Nom, "ANom");
    // Photos: kept here by teacher number; the teacher's record names a file.
    const auto ecrire = [this](const char* op) {
      // Creation and update share this body and differ only in the name looked up in Refusees. The
      // pointer op is kept beyond the call, which holds because both callers pass string literals.
      return [this, op](const TAppel& a) {
        if (Refusees.count(op)) throw Exception(kRefusService);
        const uint32_t n = a.Valeur<uint32_t>("ANumeroIndividu");
        TFluxSerialisable* flux = a.Valeur<TFluxSerialisable*>("AStream");
        const std::string_view o = flux->Octets();
        // Copies from the stream's current position and not from its first byte, as a reader of
        // the stream would. A sender that forgot to rewind would store an empty photo and fail the
        // comparisons.
        PhotosStockees[n].assign(o.begin() + flux->GetPosition(), o.end());
        // The record of the file is created only for a teacher without one. A second photo
        // replaces the bytes and keeps the number, and a number other than 0 marks a teacher who
        // has a photo.
        if (Professeur(n).NumeroPhoto == 0) {
          TypeFichierExterne f{};
          f.CheminRelatif = "photo" + std::to_string(n);
          const uint32_t fichier = Racine->XiFichierExterne()->Creer(f);
          Changer(n, [&](TypeRessource& r) { r.NumeroPhoto = fichier; });
        }
      };
    };
    Photos->Comportements["CreerEtAffecterPhotoIndividu"] = ecrire("CreerEtAffecterPhotoIndividu");
    Photos->Comportements["MettreAJourPhotoIndividu"] = ecrire("MettreAJourPhotoIndividu");
    // Refusees is not consulted, so this operation cannot be refused through it. Erasing an absent
    // photo changes nothing in the map, and the number goes back to 0 in either case.
    Photos->Comportements["SupprimerPhotoIndividu"] = [this](const TAppel& a) {
      const uint32_t n = a.Valeur<uint32_t>("ANumeroIndividu");
      PhotosStockees.erase(n);
      Changer(n, [&](TypeRessource& r) { r.NumeroPhoto = 0; });
    };
    LecturePhotos->Comportements["LirePhotoIndividu"] = [this](const TAppel& a) {
      const auto it = PhotosStockees.find(a.Valeur<uint32_t>("ANumeroIndividu"));
      // Without a stored photo the output stream is left as the caller set it; the read is then
      // expected to give an empty array and no fault.
      if (it == PhotosStockees.end()) return;
      TFluxSerialisable* flux = Nouveau<TFluxSerialisable>(false);
      flux->WriteBuffer(it->second.data(), static_cast<int64_t>(it->second.size()));
      // Writing leaves the position after the last byte, so without this a reader starting from
      // the current position would find nothing.
      flux->SetPosition(0);
      a.Valeur<TFluxSerialisable*>("AStream") = flux;
    };
  }

  // Writes to the table without passing by a service, so it adds nothing to the recorded calls. It
  // serves both the set-up and the simulated creation.
  uint32_t CreerProfesseur(const std::string& nom, const std::string& prenom, const std::string& code) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
    r.Nom = nom;
    r.Prenom = prenom;
    r.Code = code;
    return Racine->XiRessource()->Creer(r);
  }
  // Reads the whole record, lets f alter the copy, then writes the whole record back. The fields f
  // leaves alone keep their values, and the number must name an existing record.
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(numero, r);
    f(r);
    Racine->XiRessource()->Modifier(numero, r);
  }
  void EcrireAuthentifiant(uint32_t professeur, TypeGenreAuthentifiant genre, std::optional<std::string> login,
                           std::optional<std::string> motDePasse) {
    essai_svcw::EcrireAuthentifiant(*Racine, professeur, TypeGenreConnexion::GConnex_Professeur, genre, login,
                                    motDePasse);
  }
  essai_svcw::TSessionAdministrateurEssai& Session() { return essai_svcw::InstallerSessionEssai(); }

  const TypeRessource& Professeur(uint32_t numero) { return *Racine->XiRessource()->Donnees(numero); }
  // A record has two identities: its number, used by the table and by the services, and its key,
  // used in SOAP requests and messages. The fields Dupont, Martin, Zola and Amphi hold numbers, so
  // they must pass through Cle or C before going into a request.
  uint32_t Cle(uint32_t numero) { return Racine->XiRessource()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  // The calls come grouped by service and not in the order they were made: resources, teachers,
  // photos, then the lists in alphabetical order. A list entry created before being assigned to a
  // teacher therefore appears after the assignment. Photo reads are not included, so LirePhoto
  // adds nothing here.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const std::string& op : Ressources->Appels) v.push_back("Ressource." + op);
    for (const std::string& op : Professeurs->Appels) v.push_back("Professeur." + op);
    for (const std::string& op : Photos->Appels) v.push_back("Photo." + op);
    for (const auto& [nom, s] : Listes)
      for (const std::string& op : s->Appels) v.push_back(nom + "." + op);
    return v;
  }
  // Clears the recorded calls only; the refusals, the stored photos and the noted creations and
  // logins stay.
  void OublierAppels() {
    Ressources->Appels.clear();
    Professeurs->Appels.clear();
    Photos->Appels.clear();
    for (auto& [nom, s] : Listes) s->Appels.clear();
  }
  // An answer with no value and an answer holding empty text both come back as an empty vector, so
  // a fault is reported separately by the EXPECT.
  std::vector<uint8_t> LirePhoto(uint32_t numero, const char* format) {
    const TRetourSoap r = Soap("PhotoEnseignant", {{"AEnseignant", C(numero)}, {"AFormat", format}});
    EXPECT_EQ(r.Faute, "");
    return r.Valeurs.empty() ? std::vector<uint8_t>{} : DeBase64(r.Valeurs[0]);
  }
  TRetourSoap ModifierPhoto(uint32_t numero, const char* format, const std::vector<uint8_t>& octets) {
    return Soap("ModifierPhotoEnseignant",
                {{"AEnseignant", C(numero)}, {"AFormat", format}, {"APhoto", EnBase64(octets)}});
  }

  TServiceEnregistreur* Ressources = nullptr;
  TServiceEnregistreur* Professeurs = nullptr;
  TServiceEnregistreur* Photos = nullptr;
  TServiceEnregistreur* LecturePhotos = nullptr;
  // Ordered by name, which fixes the order in which Appels() lists the lists' calls.
  std::map<std::string, TServiceEnregistreur*> Listes;
  // Three forms of entry: an operation ("ModifierNom") raises, a list and its creation
  // ("Pays.Creer") raises, and a consent operation followed by ".Resultat" answers with an error.
  // An entry acts until the test removes it or replaces the set.
  std::set<std::string> Refusees;
  // Holds logins and not operation names; the empty string in it refuses the clearing of the
  // login.
  std::set<std::string> LoginsCASRefuses;
  std::vector<std::string> LoginsCASDemandes;
  std::set<uint32_t> NonSupprimables;
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<std::vector<std::string>> CreationsDemandees;
  // The bytes as the service received them, by teacher number. Tests compare them with what was
  // sent, to see whether a picture was kept or encoded again.
  std::map<uint32_t, std::vector<uint8_t>> PhotosStockees;
  uint32_t Dupont = 0, Martin = 0, Zola = 0, Amphi = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Keys, counts, lists, sorts

TEST_F(TEnseignantsSvcW, KeysOfOtherGenresAreInvalidYetConverted) {
  EXPECT_EQ(Soap("CleEnseignantEstValide", {{"AEnseignant", C(Amphi)}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_EQ(Soap("CleEnseignantEstValide", {{"AEnseignant", C(Zola)}}).Valeurs, std::vector<std::string>{"true"});
  // The conversion does not look at the genre.
  EXPECT_EQ(Soap("NomEnseignant", {{"AEnseignant", C(Amphi)}}).Valeurs, std::vector<std::string>{"Amphi"});
  // Mixes a repeated valid key, the room's key, 0 and 777. Both filters keep the order and the
  // repetitions: Martin comes out twice on one side, and the room, 0 and 777 on the other.
  const std::string tableau = ListeCles({Cle(Martin), Cle(Amphi), 0, Cle(Martin), 777});
  EXPECT_EQ(Soap("ClesEnseignantsValidesTableauDEnseignants", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{C(Martin), C(Martin)}));
  EXPECT_EQ(Soap("ClesEnseignantsInvalidesTableauDEnseignants", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{C(Amphi), "0", "777"}));
  // The room is in the same table but is not counted.
  EXPECT_EQ(Soap("NombreEnseignants").Valeurs, std::vector<std::string>{"3"});
  EXPECT_EQ(Soap("TousLesEnseignants").Valeurs, (std::vector<std::string>{C(Dupont), C(Martin), C(Zola)}));
  // One valid key among the three does not save the request: it faults as a whole and the message
  // names each wrong key.
  EXPECT_EQ(Soap("NomsTableauDEnseignants", {{"ATableau", ListeCles({Cle(Zola), 777, 778})}}).Faute,
            "Les clés d'enseignants 777 et 778 ne sont pas valides.");
  EXPECT_EQ(Soap("NomsTableauDEnseignants", {{"ATableau", ListeCles({Cle(Zola), Cle(Dupont), Cle(Zola)})}}).Valeurs,
            (std::vector<std::string>{"Zola", "Dupont", "Zola"}));
}

TEST_F(TEnseignantsSvcW, SortsKeepRepetitions) {
  // With these changes the first names are Adam, Alice and Jean, and the UIDs are "a", "uid-alice"
  // and "z". Both orders then give Zola, Martin, Dupont, the reverse of the order by name, so a
  // sort on the wrong field shows.
  Changer(Zola, [](TypeRessource& r) {
    r.Prenom = "Adam";
    r.Identifiant = "a";
  });
  Changer(Dupont, [](TypeRessource& r) { r.Identifiant = "z"; });
  const std::string tableau = ListeCles({Cle(Zola), Cle(Dupont), Cle(Martin), Cle(Zola)});
  struct {
    const char* operation;
    // Numbers and not keys; the loop turns them into key text before comparing. Zola is given
    // twice and must come out twice.
    std::vector<uint32_t> attendu;
  } cas[] = {
      {"TrierTableauDEnseignantsParCle", {Dupont, Martin, Zola, Zola}},
      {"TrierTableauDEnseignantsParNomPrenomEtCode", {Dupont, Martin, Zola, Zola}},
      {"TrierTableauDEnseignantsParPrenomEtNom", {Zola, Zola, Martin, Dupont}},
      {"TrierTableauDEnseignantsParIdentifiant", {Zola, Zola, Martin, Dupont}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    std::vector<std::string> attendu;
    for (uint32_t n : c.attendu) attendu.push_back(C(n));
    EXPECT_EQ(Soap(c.operation, {{"ATableau", tableau}}).Valeurs, attendu);
  }
}

// ---------------------------------------------------------------------------
// Creation, lookups, deletion

TEST_F(TEnseignantsSvcW, CreationChecksEachValueBeforeAnyCall) {
  const std::string nomEspaces = "Le nom d'un enseignant ne doit pas commencer ni finir par un espace.";
  struct {
    // Each row holds one value to reject and the message it must give. Lengths are one above the
    // limit, such as 51 for a name of at most 50, and a tab at the end is refused like a space. An
    // empty identifiant selects the creation without UID.
    std::string nom, prenom, code, identifiant, faute;
  } cas[] = {
      {"", "P", "C", "", "Le nom d'un enseignant ne doit pas être vide."},
      {" Roy", "P", "C", "", nomEspaces},
      {"Roy\t", "P", "C", "", nomEspaces},
      {Repeter('n', 51), "P", "C", "", "Le nom d'un enseignant ne doit pas dépasser 50 caractères."},
      {"Roy", " P", "C", "", "Le prénom d'un enseignant ne doit pas commencer ni finir par un espace."},
      {"Roy", Repeter('p', 31), "C", "", "Le prénom d'un enseignant ne doit pas dépasser 30 caractères."},
      {"Roy", "P", "C ", "", "Le code d'un enseignant ne doit pas commencer ni finir par un espace."},
      {"Roy", "P", Repeter('c', 17), "", "Le code d'un enseignant ne doit pas dépasser 16 caractères."},
      // The UID is checked before the names.
      {"", "P", "C", " u", "L'UID-identifiant d'un enseignant ne doit pas commencer ni finir par un espace."},
      {"", "P", "C", Repeter('u', 81), "L'UID-identifiant d'un enseignant ne doit pas dépasser 80 caractères."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.faute);
    // The second request of the previous row may also have made calls, so the record starts empty
    // for each row.
    OublierAppels();
    const TRetourSoap r =
        c.identifiant.empty()
            ? Soap("CreerEnseignant", {{"ANom", c.nom}, {"APrenom", c.prenom}, {"ACode", c.code}})
            : Soap("CreerEnseignantAvecIdentifiant",
                   {{"ANom", c.nom}, {"APrenom", c.prenom}, {"ACode", c.code}, {"AIdentifiant", c.identifiant}});
    EXPECT_EQ(r.Faute, c.faute);
    // Proves that the checks come first: a value rejected only after the service was called would
    // leave a trace here.
    EXPECT_TRUE(Appels().empty());
    // The lookup checks the same values.
    if (c.identifiant.empty())
      EXPECT_EQ(Soap("AccederEnseignantParNomPrenomEtCode", {{"ANom", c.nom}, {"APrenom", c.prenom}, {"ACode", c.code}})
                    .Faute,
                c.faute);
  }
  // At the limits: created, with the code, the name, the first name and 0.
  const TRetourSoap r = Soap("CreerEnseignantAvecIdentifiant", {{"ANom", Repeter('n', 50)},
                                                                {"APrenom", Repeter('p', 30)},
                                                                {"ACode", Repeter('c', 16)},
                                                                {"AIdentifiant", Repeter('u', 80)}});
  ASSERT_EQ(r.Faute, "");
  // One entry only, so none of the rejected rows reached the service. The UID is absent because it
  // is assigned by a separate call once the teacher exists.
  EXPECT_EQ(CreationsDemandees, (std::vector<std::vector<std::string>>{
                                    {Repeter('c', 16), Repeter('n', 50), Repeter('p', 30), "0"}}));
  // The answer is a key in text form and the table works with numbers. at(0) throws if the answer
  // is empty, which fails the test instead of reading past the end.
  const uint32_t n = Racine->XiRessource()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(r.Valeurs.at(0))));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(Professeur(n).Genre, TypeGenreRessource::Professeur);
  EXPECT_EQ(Professeur(n).Identifiant, Repeter('u', 80));
}

TEST_F(TEnseignantsSvcW, CreationFailuresAndTheTeacherLeftWithoutUid) {
  Refusees = {"Creer"};
  EXPECT_EQ(Soap("CreerEnseignant", {{"ANom", "Roy"}, {"APrenom", "Léo"}, {"ACode", "ROY"}}).Faute,
            "Impossible de créer l'enseignant de nom \"Roy\", prénom \"Léo\" et code \"ROY\"." + std::string(kRejet));
  // Replaces the previous refusal, so this time the creation passes and the assignment of the UID
  // that follows it fails.
  Refusees = {"ModifierIdentifiant"};
  EXPECT_EQ(Soap("CreerEnseignantAvecIdentifiant",
                 {{"ANom", "Roy"}, {"APrenom", "Léo"}, {"ACode", "ROY"}, {"AIdentifiant", "uid-leo"}})
                .Faute,
            "Impossible d'affecter l'UID-identifiant \"uid-leo\" à l'enseignant de nom \"Roy\", prénom \"Léo\" et code "
            "\"ROY\"." + std::string(kRejet));
  // The teacher stays.
  EXPECT_EQ(Soap("NombreEnseignants").Valeurs, std::vector<std::string>{"4"});
}

TEST_F(TEnseignantsSvcW, LookupsAndTheirMessages) {
  EXPECT_EQ(Soap("AccederEnseignantParNomPrenomEtCode", {{"ANom", "Martin"}, {"APrenom", "Alice"}, {"ACode", "MAR"}})
                .Valeurs,
            std::vector<std::string>{C(Martin)});
  // The three values are needed.
  EXPECT_EQ(Soap("AccederEnseignantParNomPrenomEtCode", {{"ANom", "Martin"}, {"APrenom", "Alice"}, {"ACode", "XX"}})
                .Faute,
            "Aucun enseignant n'a pour nom, prénom et code \"Martin\", \"Alice\" et \"XX\".");
  // A room of that name and code is no teacher.
  EXPECT_EQ(Soap("AccederEnseignantParNomPrenomEtCode", {{"ANom", "Amphi"}, {"APrenom", ""}, {"ACode", "AMP"}}).Faute,
            "Aucun enseignant n'a pour nom, prénom et code \"Amphi\", \"\" et \"AMP\".");
  EXPECT_EQ(Soap("AccederEnseignantParIdentifiant", {{"AIdentifiant", "uid-alice"}}).Valeurs,
            std::vector<std::string>{C(Martin)});
  // The empty UID is turned away before any search. Dupont and Zola were given none in the set-up,
  // so there is no single teacher it could stand for.
  EXPECT_EQ(Soap("AccederEnseignantParIdentifiant", {{"AIdentifiant", ""}}).Faute,
            "Impossible d'accéder à un enseignant par un identifiant vide." + std::string(kRejet));
  EXPECT_EQ(Soap("AccederEnseignantParIdentifiant", {{"AIdentifiant", "inconnu"}}).Faute,
            "Aucun enseignant n'a pour UID-identifiant \"inconnu\".");
}

TEST_F(TEnseignantsSvcW, DeletionNamesTheTeachersStillPresent) {
  // A single wrong key stops the whole deletion: Dupont, though valid, is not deleted and the
  // service is not called.
  EXPECT_EQ(Soap("SupprimerTableauDEnseignants", {{"ATableau", ListeCles({Cle(Dupont), 777})}}).Faute,
            "La clé d'enseignant 777 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
  // An empty table is a success that calls nothing.
  EXPECT_EQ(Soap("SupprimerTableauDEnseignants", {{"ATableau", ListeCles({})}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  NonSupprimables = {Martin, Zola};
  // The message keeps the order of the request, Zola before Martin, and not the order of the set.
  // Dupont is not named, because the deletion went through for him even though the request as a
  // whole faults.
  EXPECT_EQ(Soap("SupprimerTableauDEnseignants", {{"ATableau", ListeCles({Cle(Zola), Cle(Dupont), Cle(Martin)})}}).Faute,
            "Impossible de supprimer les enseignants de clés " + C(Zola) + " et " + C(Martin) + ".");
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(Dupont));
}

TEST_F(TEnseignantsSvcW, DeletionWhoseServiceRaisesNamesEveryTeacherStillThere) {
  // Takes the place of the behaviour set in Programmer, for this test only, to imitate a service
  // that fails halfway.
  Ressources->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
    // Deletes the first, then fails.
    Racine->XiRessource()->Supprimer(a.Tableau("ATableauRessources").front());
    throw Exception(kRefusService);
  };
  // The first teacher, Dupont, is gone when the exception comes, so he is not named. Zola was
  // asked for twice and is named once: the message rests on what is still in the base and not on
  // the service's answer.
  EXPECT_EQ(Soap("SupprimerTableauDEnseignants",
                 {{"ATableau", ListeCles({Cle(Dupont), Cle(Zola), Cle(Martin), Cle(Zola)})}})
                .Faute,
            "Impossible de supprimer les enseignants de clés " + C(Zola) + " et " + C(Martin) + ".");
  // One teacher whose deletion raises before deleting anything.
  Ressources->Comportements["SupprimerTableau"] = [](const TAppel&) { throw Exception(kRefusService); };
  const std::string martin = C(Martin);
  EXPECT_EQ(Soap("SupprimerEnseignant", {{"AEnseignant", martin}}).Faute,
            "Impossible de supprimer l'enseignant de clé " + martin + ".");
}

// ---------------------------------------------------------------------------
// Text fields, table-driven

struct TCasChampEnseignant {
  const char* Champ;      // F of FEnseignant and ModifierFEnseignant
  const char* Parametre;
  // The part after the dot is also the entry to put in Refusees in order to refuse the change.
  const char* Service;    // as Appels() names it
  const char* Echec;      // with %d
  // Rows run in order on the same teacher, so each starts from the value the previous accepted row
  // left. An accepted value must differ from that one: an unchanged value calls nothing, and the
  // expected refusal would not come.
  std::vector<std::pair<std::string, std::string>> Verifications;  // value, message (empty: accepted)
};

TEST_F(TEnseignantsSvcW, TextFieldsAreCheckedBeforeAnyCallThenChangedOrRefused) {
  const std::string nomEspaces = "Le nom d'un enseignant ne doit pas commencer ni finir par un espace.";
  const std::string nomLong = "Le nom d'un enseignant ne doit pas dépasser 50 caractères.";
  const std::string adresseLongue = "L'adresse d'un enseignant ne doit pas dépasser 60 caractères.";
  const std::string telephoneLong = "Le téléphone d'un enseignant ne doit pas dépasser 20 caractères.";
  // Most limits are tried at the last accepted length and one above: 50 and 51 for a name, 8 and 9
  // for a postcode. Spaces at the ends are refused for names, codes, UIDs and e-mails, but " 1 rue
  // " and " 06 " are accepted and read back unchanged. An empty name is refused, an empty maiden
  // name is not.
  const std::vector<TCasChampEnseignant> cas = {
      {"Nom", "ANom", "Ressource.ModifierNom", "Impossible de modifier le nom de l'enseignant de clé %d.",
       {{"", "Le nom d'un enseignant ne doit pas être vide."}, {" D", nomEspaces}, {Repeter('n', 51), nomLong},
        {Repeter('n', 50), ""}}},
      {"Prenom", "APrenom", "Professeur.ModifierPrenom", "Impossible de modifier le prénom de l'enseignant de clé %d.",
       {{"J ", "Le prénom d'un enseignant ne doit pas commencer ni finir par un espace."},
        {Repeter('p', 31), "Le prénom d'un enseignant ne doit pas dépasser 30 caractères."},
        {Repeter('p', 30), ""}}},
      {"Code", "ACode", "Ressource.ModifierCode", "Impossible de modifier le code de l'enseignant de clé %d.",
       {{" C", "Le code d'un enseignant ne doit pas commencer ni finir par un espace."},
        {Repeter('c', 17), "Le code d'un enseignant ne doit pas dépasser 16 caractères."},
        {Repeter('c', 16), ""}}},
      {"Identifiant", "AIdentifiant", "Ressource.ModifierIdentifiant",
       "Impossible de modifier l'UID-identifiant de l'enseignant de clé %d.",
       {{"u ", "L'UID-identifiant d'un enseignant ne doit pas commencer ni finir par un espace."},
        {Repeter('u', 81), "L'UID-identifiant d'un enseignant ne doit pas dépasser 80 caractères."},
        {Repeter('u', 80), ""}}},
      {"NomJeuneFille", "ANomJeuneFille", "Professeur.ModifierNomJF",
       "Impossible de modifier le nom de jeune fille de l'enseignant de clé %d.",
       {{"Roy ", nomEspaces}, {Repeter('j', 51), nomLong}, {Repeter('j', 50), ""}, {"", ""}}},
      {"EMail", "AEMail", "Ressource.ModifierEmail", "Impossible de modifier l'e-mail de l'enseignant de clé %d.",
       {{" a@b", "L'e-mail d'un enseignant ne doit pas commencer ni finir par un espace."},
        {Repeter('e', 101), "L'e-mail d'un enseignant ne doit pas dépasser 100 caractères."},
        {Repeter('e', 100), ""}}},
      {"Adresse1", "AAdresse1", "Professeur.ModifierAdresse1",
       "Impossible de modifier l'adresse1 de l'enseignant de clé %d.",
       {{Repeter('a', 61), adresseLongue}, {" 1 rue ", ""}}},
      {"Adresse2", "AAdresse2", "Professeur.ModifierAdresse2",
       "Impossible de modifier l'adresse2 de l'enseignant de clé %d.",
       {{Repeter('a', 61), adresseLongue}, {Repeter('a', 60), ""}}},
      {"Adresse3", "AAdresse3", "Professeur.ModifierAdresse3",
       "Impossible de modifier l'adresse3 de l'enseignant de clé %d.",
       {{Repeter('a', 61), adresseLongue}, {"b3", ""}}},
      {"Adresse4", "AAdresse4", "Professeur.ModifierAdresse4",
       "Impossible de modifier l'adresse4 de l'enseignant de clé %d.",
       {{Repeter('a', 61), adresseLongue}, {"b4", ""}}},
      {"CodePostal", "ACodePostal", "Professeur.ModifierCodePostal",
       "Impossible de modifier le code postal de l'enseignant de clé %d.",
       {{"123456789", "Le code postal d'un enseignant ne doit pas dépasser 8 caractères."}, {"12345678", ""}}},
      {"TelephoneFixe", "ATelephoneFixe", "Professeur.ModifierTelephoneFixe",
       "Impossible de modifier le téléphone fixe de l'enseignant de clé %d.",
       {{Repeter('1', 21), telephoneLong}, {Repeter('1', 20), ""}}},
      {"TelephonePortable", "ATelephonePortable", "Professeur.ModifierTelephonePortable",
       "Impossible de modifier le téléphone portable de l'enseignant de clé %d.",
       {{Repeter('6', 21), telephoneLong}, {" 06 ", ""}}},
      {"IndicatifTelephonePortable", "AIndicatif", "Professeur.ModifierTelephonePortableIndicatif",
       "Impossible de modifier l'indicatif du téléphone portable de l'enseignant de clé %d.",
       // Not "+33": an empty prefix reads as the configuration's SMS prefix.
       {{Repeter('3', 21), "L'indicatif téléphonique d'un enseignant ne doit pas dépasser 20 caractères."},
        {"+41", ""}}},
  };
  Changer(Zola, [](TypeRessource& r) { r.NomJF = "Avant"; });
  const std::string cle = C(Zola);
  for (const TCasChampEnseignant& c : cas) {
    SCOPED_TRACE(c.Champ);
    const std::string lire = std::string(c.Champ) + "Enseignant";
    const std::string modifier = "Modifier" + lire;
    // Turns "Ressource.ModifierNom" into "ModifierNom", the form that Refusees expects.
    const std::string service = std::string(c.Service).substr(std::string(c.Service).find('.') + 1);
    for (const auto& [valeur, message] : c.Verifications) {
      SCOPED_TRACE("\"" + valeur + "\"");
      OublierAppels();
      // The service refuses from the start. A bad value must still give its own message, which
      // shows that the check came first, and a good value must give the service's failure, which
      // shows that the call was made.
      Refusees = {service};
      const TRetourSoap r = Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, valeur}});
      if (!message.empty()) {
        EXPECT_EQ(r.Faute, message);
        EXPECT_TRUE(Appels().empty());
        continue;
      }
      // The %d of the text takes the key, and the rejection text kRejet follows it.
      EXPECT_EQ(r.Faute, Format(c.Echec, {Cle(Zola)}) + kRejet);
      EXPECT_EQ(Appels(), std::vector<std::string>{c.Service});
      // Same request again, now accepted: the refused attempt must have left the old value, or
      // this one would count as unchanged.
      Refusees.clear();
      EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, valeur}}).Faute, "");
      EXPECT_EQ(Soap(lire, {{"AEnseignant", cle}}).Valeurs, std::vector<std::string>{valeur});
      // Unchanged: nothing called, even with a refusing service.
      Refusees = {service};
      OublierAppels();
      EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, valeur}}).Faute, "");
      EXPECT_TRUE(Appels().empty());
    }
    // A key that names no record is reported before the value is checked.
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", "777"}, {c.Parametre, Repeter('x', 200)}}).Faute,
              "La clé d'enseignant 777 n'est pas valide.");
  }
}

TEST_F(TEnseignantsSvcW, CodeChangedOnlyInCaseWritesNothing) {
  // "ABC" equals the stored "abc" when case is ignored, so the change counts as none and the old
  // spelling stays. "abd" is a different code and is written.
  Changer(Dupont, [](TypeRessource& r) { r.Code = "abc"; });
  EXPECT_EQ(Soap("ModifierCodeEnseignant", {{"AEnseignant", C(Dupont)}, {"ACode", "ABC"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Professeur(Dupont).Code, "abc");
  EXPECT_EQ(Soap("ModifierCodeEnseignant", {{"AEnseignant", C(Dupont)}, {"ACode", "abd"}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.ModifierCode"});
  // Any other text compares exactly.
  OublierAppels();
  // "DUPONT" differs from "Dupont" only in case and still produces a call, unlike a code.
  EXPECT_EQ(Soap("ModifierNomEnseignant", {{"AEnseignant", C(Dupont)}, {"ANom", "DUPONT"}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.ModifierNom"});
}

TEST_F(TEnseignantsSvcW, CivilityCreatedWhenNewThenAssigned) {
  // 26 characters, one above the limit. Neither this value nor the one with a leading space may
  // leave a new entry in the list.
  EXPECT_EQ(Soap("ModifierCiviliteEnseignant", {{"AEnseignant", C(Zola)}, {"ACivilite", Repeter('c', 26)}}).Faute,
            "La civilité d'un enseignant ne doit pas dépasser 25 caractères.");
  EXPECT_EQ(Soap("ModifierCiviliteEnseignant", {{"AEnseignant", C(Zola)}, {"ACivilite", " M."}}).Faute,
            "La civilité d'un enseignant ne doit pas commencer ni finir par un espace.");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierCiviliteEnseignant", {{"AEnseignant", C(Zola)}, {"ACivilite", "Professeur"}}).Faute, "");
  // The entry has to exist before its number can be assigned; it appears second only because
  // Appels() lists the teachers' service before the lists.
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Professeur.ModifierCivilite", "Civilite.Creer"}));
  EXPECT_EQ(Soap("CiviliteEnseignant", {{"AEnseignant", C(Zola)}}).Valeurs, std::vector<std::string>{"Professeur"});
  OublierAppels();
  // The entry made for Zola is found again by its name, so Dupont needs only the assignment.
  EXPECT_EQ(Soap("ModifierCiviliteEnseignant", {{"AEnseignant", C(Dupont)}, {"ACivilite", "Professeur"}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Professeur.ModifierCivilite"});
  // "Dr" is not in the list yet, so the creation is tried and its own message comes back, not the
  // one about the teacher.
  Refusees = {"Civilite.Creer"};
  EXPECT_EQ(Soap("ModifierCiviliteEnseignant", {{"AEnseignant", C(Dupont)}, {"ACivilite", "Dr"}}).Faute,
            "Impossible de créer la civilité \"Dr\"." + std::string(kRejet));
}

// One row for each field stored as a number pointing into a list. Liste is the list's name in the
// fixture, and Service has no prefix because it also goes into Refusees. Creation takes the name
// through %s and Echec the teacher's key through %d.
struct TCasReference {
  const char* Champ;
  const char* Parametre;
  const char* Liste;
  const char* Service;
  const char* Longueur;
  const char* Creation;
  const char* Echec;
};

TEST_F(TEnseignantsSvcW, TownCountryAndProvinceAreFoundByNameOrCreated) {
  const std::vector<TCasReference> cas = {
      {"Ville", "AVille", "Lieu", "ModifierVille", "La ville d'un enseignant ne doit pas dépasser 30 caractères.",
       "Impossible de créer la ville \"%s\".", "Impossible de modifier la  ville de l'enseignant de clé %d."},
      {"Pays", "APays", "Pays", "ModifierPays", "Un pays ne doit pas dépasser 30 caractères.",
       "Impossible de créer le pays \"%s\".", "Impossible de modifier le pays de l'enseignant de clé %d."},
      {"Province", "AProvince", "Province", "ModifierProvince", "Une province ne doit pas dépasser 30 caractères.",
       "Impossible de créer la province \"%s\".", "Impossible de modifier la province de l'enseignant de clé %d."},
  };
  const std::string cle = C(Dupont);
  for (const TCasReference& c : cas) {
    SCOPED_TRACE(c.Champ);
    const std::string lire = std::string(c.Champ) + "Enseignant";
    const std::string modifier = "Modifier" + lire;
    const std::string professeur = std::string("Professeur.") + c.Service;
    // The same text is the entry that Appels() lists and the key that refuses the creation.
    const std::string creer = std::string(c.Liste) + ".Creer";
    // The set is shared by the rows, so a refusal must not pass from one to the next.
    Refusees.clear();
    OublierAppels();
    // 31 characters: refused, nothing created.
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, Repeter('l', 31)}}).Faute, c.Longueur);
    EXPECT_TRUE(Appels().empty());
    // A new name: created, then assigned; read back.
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, Repeter('l', 30)}}).Faute, "");
    // Both calls were made, the creation first; the list shows them service by service.
    EXPECT_EQ(Appels(), (std::vector<std::string>{professeur, creer}));
    EXPECT_EQ(Soap(lire, {{"AEnseignant", cle}}).Valeurs, std::vector<std::string>{Repeter('l', 30)});
    // The current one: nothing.
    OublierAppels();
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, Repeter('l', 30)}}).Faute, "");
    EXPECT_TRUE(Appels().empty());
    // Another teacher takes the existing entry.
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", C(Martin)}, {c.Parametre, Repeter('l', 30)}}).Faute, "");
    // One call only: the request just before, with an unchanged value, added none, and Martin's
    // reuses the entry created for Dupont.
    EXPECT_EQ(Appels(), std::vector<std::string>{professeur});
    // Empty clears, without a lookup or creation.
    OublierAppels();
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, ""}}).Faute, "");
    EXPECT_EQ(Appels(), std::vector<std::string>{professeur});
    EXPECT_EQ(Soap(lire, {{"AEnseignant", cle}}).Valeurs, std::vector<std::string>{""});
    // A refused creation; a refused assignment keeps the new entry.
    Refusees = {creer};
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, "Nouveau"}}).Faute,
              Format(c.Creation, {std::string("Nouveau")}) + kRejet);
    Refusees = {c.Service};
    OublierAppels();
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, "Autre"}}).Faute,
              Format(c.Echec, {Cle(Dupont)}) + kRejet);
    // Calls are listed service by service: the teacher's, then the list's.
    EXPECT_EQ(Appels(), (std::vector<std::string>{professeur, creer}));
    // The same request once the refusal is lifted. Only the assignment is called, which shows that
    // the entry "Autre" created by the failed attempt was kept and found.
    Refusees.clear();
    OublierAppels();
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.Parametre, "Autre"}}).Faute, "");
    EXPECT_EQ(Appels(), std::vector<std::string>{professeur});
  }
  // Each row left "Autre" on Dupont, and Zola was never given a country. The answer keeps the
  // order of the keys, with empty text for a teacher without one.
  EXPECT_EQ(Soap("PaysTableauDEnseignants", {{"ATableau", ListeCles({Cle(Zola), Cle(Dupont)})}}).Valeurs,
            (std::vector<std::string>{"", "Autre"}));
}

TEST_F(TEnseignantsSvcW, ConsentsCallNothingWhenUnchangedAndFailOnAnErrorResult) {
  struct {
    const char* champ;
    const char* parametre;
    const char* service;
    const char* echec;
  } cas[] = {
      {"AutorisationReceptionSMS", "AAutorisationReceptionSMS", "ModifierReceptionSMS",
       "Impossible de modifier l'autorisation de réception de SMS de l'enseignant de clé %d."},
      {"AutorisationReceptionEMails", "AAutorisationReceptionEMail", "ModifierReceptionEMAIL",
       "Impossible de modifier l'autorisation d'envoi d'e-mail de la part des étudiants de l'enseignant de clé %d."},
  };
  const std::string cle = C(Zola);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.champ);
    const std::string lire = std::string(c.champ) + "Enseignant";
    const std::string modifier = "Modifier" + lire;
    OublierAppels();
    // The service refuses, yet sending "false" to a teacher whose consent is already false
    // succeeds, because nothing is called.
    Refusees = {c.service};
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.parametre, "false"}}).Faute, "");
    EXPECT_TRUE(Appels().empty());
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.parametre, "true"}}).Faute, Format(c.echec, {Cle(Zola)}) + kRejet);
    // The exception is replaced by an error result: the call returns normally and the record stays
    // as it was. The message must be the same as for an exception.
    Refusees = {std::string(c.service) + ".Resultat"};
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.parametre, "true"}}).Faute, Format(c.echec, {Cle(Zola)}) + kRejet);
    Refusees.clear();
    EXPECT_EQ(Soap(modifier, {{"AEnseignant", cle}, {c.parametre, "true"}}).Faute, "");
    EXPECT_EQ(Soap(lire, {{"AEnseignant", cle}}).Valeurs, std::vector<std::string>{"true"});
  }
}

TEST_F(TEnseignantsSvcW, OwnerOnlyByAnAdministrator) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // Kept by reference so that the test can turn the administrator flag on halfway without
  // installing another session.
  essai_svcw::TSessionAdministrateurEssai& session = Session();
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  // Zola already belongs to Durand, so asking for Durand Paul is a change to the same owner.
  Changer(Zola, [&](TypeRessource& r) { r.Proprietaire = durand; });
  const std::string cle = C(Zola);
  const auto changer = [&](const std::string& nom, const std::string& prenom) {
    return Soap("ModifierProprietaireEnseignant",
                {{"AEnseignant", cle}, {"ANomProprietaire", nom}, {"APrenomProprietaire", prenom}});
  };
  // Refused even when unchanged.
  EXPECT_EQ(changer("Durand", "Paul").Faute,
            "Impossible de modifier le propriétaire de l'enseignant : Opération autorisée seulement pour un "
            "administrateur" + std::string(kRejet));
  session.Administrateur = true;
  // The owner is looked up by name and first name among the known users; an unknown one gives a
  // fault and is not created, unlike a town or a country.
  EXPECT_EQ(changer("Inconnu", "X").Faute, "L'utilisateur Inconnu X est inconnu.");
  EXPECT_EQ(changer("Durand", "Paul").Faute, "");
  // Covers the three requests so far: no right, unknown user, same owner. None may reach the
  // service.
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ProprietairesTableauDEnseignants", {{"ATableau", ListeCles({Cle(Zola), Cle(Dupont)})}}).Valeurs,
            (std::vector<std::string>{"Durand Paul", ""}));
  // Dupont has no owner, so this is a real change: it reaches the service and is refused there.
  Refusees = {"ModifierProprio"};
  EXPECT_EQ(Soap("ModifierProprietaireEnseignant",
                 {{"AEnseignant", C(Dupont)}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}})
                .Faute,
            "Impossible de modifier le propriétaire de l'enseignant de clé " + C(Dupont) + "." + kRejet);
}

// ---------------------------------------------------------------------------
// Logins, password, date of birth

TEST_F(TEnseignantsSvcW, CasIdentifierNeverLostSilently) {
  const std::string cle = C(Martin);
  const std::string echec = "Impossible de modifier l'identifiant CAS de l'enseignant de clé " + cle + ".";
  struct {
    std::set<std::string> refuses;
    // The logins the service must receive, in order. The treatment first clears the old login,
    // then writes the new one, and writes the old one back if that fails. With "nouveau" refused
    // it sends "", "nouveau", "ancien" and the teacher keeps "ancien". If the clearing itself is
    // refused, nothing more is sent.
    std::vector<std::string> demandes;
    std::string faute;
    // The login read back at the end. It is empty only in the last row, where the old login is
    // refused too, and there the message has an extra line saying so.
    std::string reste;
  } cas[] = {
      {{}, {"", "nouveau"}, "", "nouveau"},
      {{""}, {""}, echec + kRejet, "ancien"},
      {{"nouveau"}, {"", "nouveau", "ancien"}, echec + kRejet, "ancien"},
      {{"nouveau", "ancien"}, {"", "nouveau", "ancien"},
       echec + "\r\nL'identifiant CAS précédent n'a pas pu être rétabli." + kRejet, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.faute);
    // Puts the old login back directly in the base before each row, without the service, so it
    // does not count among the logins received.
    EcrireAuthentifiant(Martin, TypeGenreAuthentifiant::GAut_CAS, "ancien", std::nullopt);
    LoginsCASDemandes.clear();
    LoginsCASRefuses = c.refuses;
    EXPECT_EQ(Soap("ModifierIdentifiantCASEnseignant", {{"AEnseignant", cle}, {"AIdentifiant", "nouveau"}}).Faute,
              c.faute);
    EXPECT_EQ(LoginsCASDemandes, c.demandes);
    EXPECT_EQ(Soap("IdentifiantCASEnseignant", {{"AEnseignant", cle}}).Valeurs, std::vector<std::string>{c.reste});
  }
  EXPECT_EQ(Soap("ModifierIdentifiantCASEnseignant", {{"AEnseignant", cle}, {"AIdentifiant", " x"}}).Faute,
            "L'identifiant CAS d'un enseignant ne doit pas commencer ni finir par un espace.");
}

TEST_F(TEnseignantsSvcW, ConnectionIdentifier) {
  const std::string cle = C(Dupont);
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionEnseignant", {{"AEnseignant", cle}, {"AIdentifiant", Repeter('i', 81)}})
                .Faute,
            "L'identifiant de connexion d'un enseignant ne doit pas dépasser 80 caractères.");
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionEnseignant", {{"AEnseignant", cle}, {"AIdentifiant", "dupont"}}).Faute,
            "");
  EXPECT_EQ(Soap("IdentifiantConnexionEnseignant", {{"AEnseignant", cle}}).Valeurs,
            std::vector<std::string>{"dupont"});
  // Same value as the stored one with a service that would refuse: success shows that no call was
  // attempted. The next request, with another value, does meet the refusal.
  Refusees = {"ModifierIdentifiantConnexion"};
  OublierAppels();
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionEnseignant", {{"AEnseignant", cle}, {"AIdentifiant", "dupont"}}).Faute,
            "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionEnseignant", {{"AEnseignant", cle}, {"AIdentifiant", "jd"}}).Faute,
            "Impossible de modifier l'identifiant de connexion de l'enseignant de clé " + cle + "." + kRejet);
}

TEST_F(TEnseignantsSvcW, PasswordNeedsAnAdministratorThenAUid) {
  const std::string echec = "Impossible de modifier le mot de passe de l'enseignant de clé ";
  const std::string admin = " : Opération autorisée seulement pour un administrateur";
  // Martin has a UID and now a known password, so sending "actuel" changes nothing in the base and
  // only the rights checks can make it fail.
  EcrireAuthentifiant(Martin, TypeGenreAuthentifiant::GAut_Net, std::nullopt, "actuel");
  // No administrator session has been set up by this test, yet the length message comes back: the
  // value is checked before the rights.
  EXPECT_EQ(Soap("ModifierMotDePasseEnseignant", {{"AEnseignant", C(Martin)}, {"AMotDePasse", Repeter('p', 51)}}).Faute,
            "Le mot de passe d'un enseignant ne doit pas dépasser 50 caractères.");
  // Both checks fire even for the current password.
  EXPECT_EQ(Soap("ModifierMotDePasseEnseignant", {{"AEnseignant", C(Martin)}, {"AMotDePasse", "actuel"}}).Faute,
            echec + C(Martin) + "." + admin + kRejet);
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  Session().Administrateur = true;
  // Dupont has a password but no UID. The administrator passes the first check and stops at the
  // second, even with an unchanged password.
  EcrireAuthentifiant(Dupont, TypeGenreAuthentifiant::GAut_Net, std::nullopt, "actuel");
  EXPECT_EQ(Soap("ModifierMotDePasseEnseignant", {{"AEnseignant", C(Dupont)}, {"AMotDePasse", "actuel"}}).Faute,
            echec + C(Dupont) + ". : Opération autorisée seulement si son UID-identifiant est non vide" + kRejet);
  OublierAppels();
  // With both conditions met, the current password is accepted and nothing is written.
  EXPECT_EQ(Soap("ModifierMotDePasseEnseignant", {{"AEnseignant", C(Martin)}, {"AMotDePasse", "actuel"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierMotDePasseEnseignant", {{"AEnseignant", C(Martin)}, {"AMotDePasse", Repeter('p', 50)}}).Faute,
            "");
  // The new password is read from the base, in clear, through the teachers' queries.
  EXPECT_EQ(Racine->RequetesProfesseurs()->GetMotDePasseProfesseur(Martin), Repeter('p', 50));
  Refusees = {"ModifierMotDePasse"};
  EXPECT_EQ(Soap("ModifierMotDePasseEnseignant", {{"AEnseignant", C(Martin)}, {"AMotDePasse", "y"}}).Faute,
            echec + C(Martin) + "." + kRejet);
}

TEST_F(TEnseignantsSvcW, DateOfBirth) {
  const std::string cle = C(Zola);
  // The date is left out of the request altogether; that is a fault and not a way to clear the
  // stored date.
  EXPECT_EQ(Soap("ModifierDateDeNaissanceEnseignant", {{"AEnseignant", cle}}).Faute,
            "Le paramètre 'ADateDeNaissance' ne peut pas être vide." + std::string(kRejet));
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierDateDeNaissanceEnseignant", {{"AEnseignant", cle}, {"ADateDeNaissance", "1970-03-04"}}).Faute,
            "");
  // Compared with the date value itself, so a swap of day and month in the conversion would show.
  EXPECT_EQ(Professeur(Zola).InfoNaissance.Date, EncodeDate(1970, 3, 4));
  EXPECT_EQ(Soap("DatesDeNaissanceTableauDEnseignants", {{"ATableau", ListeCles({Cle(Zola), Cle(Zola)})}}).Valeurs,
            (std::vector<std::string>{"1970-03-04", "1970-03-04"}));
  Refusees = {"ModifierDate"};
  OublierAppels();
  EXPECT_EQ(Soap("ModifierDateDeNaissanceEnseignant", {{"AEnseignant", cle}, {"ADateDeNaissance", "1970-03-04"}}).Faute,
            "");
  EXPECT_TRUE(Appels().empty());
  // One day later than the stored date is enough to count as a change and to reach the refusing
  // service.
  EXPECT_EQ(Soap("ModifierDateDeNaissanceEnseignant", {{"AEnseignant", cle}, {"ADateDeNaissance", "1970-03-05"}}).Faute,
            "Impossible de modifier la date de naissance de l'enseignant de clé " + cle + "." + kRejet);
}

// ---------------------------------------------------------------------------
// Photos

TEST_F(TEnseignantsSvcW, NoPhotoGivesAnEmptyArrayInEveryFormat) {
  for (const char* format : {"fpJpeg", "fpPng", "fpGif", "fpBitmap"}) {
    SCOPED_TRACE(format);
    EXPECT_TRUE(LirePhoto(Dupont, format).empty());
  }
  // A teacher without photo gives an empty array, but a key that names nobody is a fault: the two
  // cases must stay distinct for the caller.
  EXPECT_EQ(Soap("PhotoEnseignant", {{"AEnseignant", "777"}, {"AFormat", "fpJpeg"}}).Faute,
            "La clé d'enseignant 777 n'est pas valide.");
}

TEST_F(TEnseignantsSvcW, PhotoStoredThenReadInEachFormat) {
  const std::vector<uint8_t> jpeg = Jpeg(Image(120, 90, false), 90);
  ASSERT_EQ(ModifierPhoto(Dupont, "fpJpeg", jpeg).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Photo.CreerEtAffecterPhotoIndividu"});
  // Byte for byte the same: a JPEG under the size limit is stored without being encoded again, and
  // reading it as JPEG returns the stored bytes.
  EXPECT_EQ(PhotosStockees[Dupont], jpeg);
  EXPECT_EQ(LirePhoto(Dupont, "fpJpeg"), jpeg);
  struct {
    const char* format;
    // The other formats are converted from the stored JPEG, so the bytes cannot be compared; each
    // answer is decoded with its own decoder and its size checked.
    bool (*decoder)(const uint8_t*, size_t, platform::TImageRGB&);
  } cas[] = {{"fpPng", platform::DecoderPNG}, {"fpGif", platform::DecoderGIF}, {"fpBitmap", platform::DecoderBMP}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.format);
    const std::vector<uint8_t> octets = LirePhoto(Dupont, c.format);
    platform::TImageRGB lue;
    ASSERT_TRUE(c.decoder(octets.data(), octets.size(), lue));
    EXPECT_EQ(lue.Largeur, 120);
    EXPECT_EQ(lue.Hauteur, 90);
  }
  // PIL reads the PNG at the stored size.
  const std::string png = EcrireFichier("photo_enseignant.png", [&] {
    const std::vector<uint8_t> o = LirePhoto(Dupont, "fpPng");
    return std::string(o.begin(), o.end());
  }());
  int code = 0;
  const std::string taille = Executer(
      {"/usr/bin/python3", "-c", "import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.load(); "
                                 "print(i.format, i.size[0], i.size[1])", png},
      code, false);
  EXPECT_EQ(code, 0) << taille;
  EXPECT_EQ(taille, "PNG 120 90\n");
  // The second change updates.
  OublierAppels();
  const std::vector<uint8_t> png2 = [] {
    std::vector<uint8_t> o;
    EXPECT_TRUE(platform::EncoderPNG(Image(60, 40, false), o));
    return o;
  }();
  ASSERT_EQ(ModifierPhoto(Dupont, "fpPng", png2).Faute, "");
  // Dupont already has a photo number, so the treatment calls the update and not the creation.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Photo.MettreAJourPhotoIndividu"});
  platform::TImageRGB stockee;
  // The photo was sent as PNG and is stored as JPEG, at its own size of 60 x 40.
  ASSERT_TRUE(platform::DecoderJPEG(PhotosStockees[Dupont].data(), PhotosStockees[Dupont].size(), stockee));
  EXPECT_EQ(stockee.Largeur, 60);
  EXPECT_EQ(stockee.Hauteur, 40);
}

TEST_F(TEnseignantsSvcW, LargePhotosAreFittedSmallOnesKept) {
  // About 30 kB at 1000 x 1000: kept as it is.
  const std::vector<uint8_t> petit = Jpeg(Image(1000, 1000, false), 75);
  // Guards the premise of the test: if the encoder gave a larger file, the photo would no longer
  // be a small one. At 1000 x 1000 it is well beyond 245 x 315 and is still kept, so it is the
  // number of bytes that decides.
  ASSERT_LE(petit.size(), 40960u);
  ASSERT_EQ(ModifierPhoto(Zola, "fpJpeg", petit).Faute, "");
  EXPECT_EQ(PhotosStockees[Zola], petit);
  // Some 100 kB, well above the byte limit: brought within 245 x 315 and
  // 40960 bytes.
  const std::vector<uint8_t> grand = Jpeg(Image(400, 400, true), 75);
  // More than 81920 bytes, so the picture is clearly over the limit and not near it. Noise is used
  // because a gradient of this size would compress too well.
  ASSERT_GT(grand.size(), 2 * 40960u);
  ASSERT_EQ(ModifierPhoto(Martin, "fpJpeg", grand).Faute, "");
  const std::vector<uint8_t>& stocke = PhotosStockees[Martin];
  // The bytes and both dimensions are checked, since shrinking the picture and meeting the byte
  // limit are separate conditions.
  EXPECT_LE(stocke.size(), 40960u);
  platform::TImageRGB image;
  ASSERT_TRUE(platform::DecoderJPEG(stocke.data(), stocke.size(), image));
  EXPECT_LE(image.Largeur, 245);
  EXPECT_LE(image.Hauteur, 315);
}

TEST_F(TEnseignantsSvcW, PhotoFailures) {
  const std::vector<uint8_t> jpeg = Jpeg(Image(50, 50, false), 90);
  ASSERT_EQ(ModifierPhoto(Dupont, "fpJpeg", jpeg).Faute, "");
  OublierAppels();
  // An empty vector becomes empty text, which is reported as a missing parameter. It does not
  // erase the photo; that has its own operation.
  EXPECT_EQ(ModifierPhoto(Dupont, "fpJpeg", {}).Faute, "Le paramètre 'APhoto' ne peut pas être vide." + std::string(kRejet));
  // A truncated PNG faults with the picture layer's message; nothing changes.
  std::vector<uint8_t> png;
  ASSERT_TRUE(platform::EncoderPNG(Image(50, 50, true), png));
  // Half the file keeps a valid PNG header, so the fault has to come from reading the picture data
  // and not from recognising the format.
  png.resize(png.size() / 2);
  const TRetourSoap r = ModifierPhoto(Dupont, "fpPng", png);
  EXPECT_EQ(r.Faute, "Image illisible ou de format inattendu");
  EXPECT_TRUE(Appels().empty());
  // The earlier photo is intact: the picture is decoded before the service is called.
  EXPECT_EQ(PhotosStockees[Dupont], jpeg);
  // A refused store.
  Refusees = {"MettreAJourPhotoIndividu"};
  EXPECT_EQ(ModifierPhoto(Dupont, "fpJpeg", jpeg).Faute,
            "Impossible de modifier la photo de l'enseignant de clé " + C(Dupont) + "." + kRejet);
  // Erasing: a key that names no record gives the erasing failure.
  EXPECT_EQ(Soap("EffacerPhotoEnseignant", {{"AEnseignant", "777"}}).Faute,
            "Impossible d'effacer la photo de l'enseignant de clé 777." + std::string(kRejet));
  // The refusal still in force concerns the update only, so the erasing goes through and the next
  // read is empty.
  EXPECT_EQ(Soap("EffacerPhotoEnseignant", {{"AEnseignant", C(Dupont)}}).Faute, "");
  EXPECT_TRUE(LirePhoto(Dupont, "fpJpeg").empty());
}

}  // namespace essai_webservice_svcw_enseignants
