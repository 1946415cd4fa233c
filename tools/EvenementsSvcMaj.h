#pragma once
// The journal events and the error results of the update service: both sides
// share these classes. An event writes itself as the attributes of an XML
// element ("metainfo" naming its class, then its own attributes) and turns
// itself into a French message; TFSSerialisationXml rebuilds one from an
// element of a journal document. The errors travel through the binary
// formatter inside result exceptions.
//
// Every class here is declared in the meta-information registry by
// DeclarerEvenementsSvcMaj (a unit's initialisation), so that the journal
// reader and the result exceptions can create them by name. The reader
// creates only the classes of this unit, whatever the document names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream/ObjetSerialisable.h"
#include "core/stream/Resultat.h"
#include "platform/Xml.h"

namespace kc {

struct IFSSerialisableXml : IAvecMetaInfoClasse {
  static constexpr TGUID IID = TGUID::Parse("{23BB7126-8B8B-4CB9-BE79-090D70ECFAD3}");
  virtual void SerialiserDansXml(platform::TNoeudXml element) = 0;
  virtual void DeserialiserDepuisXml(const platform::TNoeudXml& element) = 0;
};

struct IEvenementJournal : IFSSerialisableXml {
  static constexpr TGUID IID = TGUID::Parse("{F31F45F0-DE67-4F49-BD61-6D4B84B04619}");
  virtual void GetTexte(std::string& texte) = 0;
};

enum class TGenreAttributEvenement : uint8_t { Chaine, Entier, Booleen };

struct TAttributEvenement {
  const char* Nom;
  TGenreAttributEvenement Genre;
};

class TEvenementJournal;

// One row of the events' table: the class, its attributes in order, its message.
struct TDescriptionEvenement {
  const char* Classe;
  std::vector<TAttributEvenement> Attributs;
  std::string (*Message)(const TEvenementJournal& e);
};

// The 48 rows, in the table's order.
const std::vector<TDescriptionEvenement>& DescriptionsEvenements();

// The common base: the attribute values, kept as their text.
class TEvenementJournal : public TImplemente<TObjetSerialisable, IEvenementJournal> {
  KC_CLASSE(TEvenementJournal, TObjetSerialisable)

 public:
  explicit TEvenementJournal(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}

  Intf<IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); }
  // "metainfo" then every attribute, in order; integers in decimal, Booleans
  // "True"/"False".
  void SerialiserDansXml(platform::TNoeudXml element) override;
  // Every attribute (a missing one reads as the empty text); an integer or a
  // Boolean that does not convert raises EConvertError.
  void DeserialiserDepuisXml(const platform::TNoeudXml& element) override;
  void GetTexte(std::string& texte) override { texte = Description().Message(*this); }

  // The row of the class; the base itself has none.
  virtual const TDescriptionEvenement& Description() const;

  // Values by position in the row.
  size_t NbValeurs() const { return FValeurs.size(); }
  const std::string& Chaine(size_t i) const;
  int32_t Entier(size_t i) const;
  bool Booleen(size_t i) const;
  void SetChaine(size_t i, std::string valeur);
  void SetEntier(size_t i, int32_t valeur) { SetChaine(i, std::to_string(valeur)); }
  void SetBooleen(size_t i, bool valeur) { SetChaine(i, valeur ? "True" : "False"); }

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;

  std::vector<std::string> FValeurs;
};

#define KC_EVENEMENT_SVCMAJ(T, RANG)                                                   \
  class T : public TEvenementJournal {                                                 \
    KC_CLASSE(T, TEvenementJournal)                                                    \
                                                                                       \
   public:                                                                             \
    explicit T(bool libererSurDerniereRef = true) : TEvenementJournal(libererSurDerniereRef) {} \
    const TDescriptionEvenement& Description() const override { return DescriptionsEvenements()[RANG]; } \
  };

KC_EVENEMENT_SVCMAJ(TEvenementNouvelleVersion, 0)
KC_EVENEMENT_SVCMAJ(TEvenementServeurOccupe, 1)
KC_EVENEMENT_SVCMAJ(TEvenementPlaceDisponibleInsuffisante, 2)
KC_EVENEMENT_SVCMAJ(TEvenementFichierNonSigne, 3)
KC_EVENEMENT_SVCMAJ(TEvenementFinInstallation, 4)
KC_EVENEMENT_SVCMAJ(TEvenementDemInst, 5)
KC_EVENEMENT_SVCMAJ(TEvenementRelServNT, 6)
KC_EVENEMENT_SVCMAJ(TEvenementStopNT, 7)
KC_EVENEMENT_SVCMAJ(TEvenementEchecServiceNT, 8)
KC_EVENEMENT_SVCMAJ(TEvenementRelanProc, 9)
KC_EVENEMENT_SVCMAJ(TEvenementEffacTele, 10)
KC_EVENEMENT_SVCMAJ(TEvenementPathProcessus, 11)
KC_EVENEMENT_SVCMAJ(TEvenementInstChang, 12)
KC_EVENEMENT_SVCMAJ(TEvenementKillProc, 13)
KC_EVENEMENT_SVCMAJ(TEvenementEchecKillProc, 14)
KC_EVENEMENT_SVCMAJ(TEvenementDebutInst, 15)
KC_EVENEMENT_SVCMAJ(TEvenementArretApp, 16)
KC_EVENEMENT_SVCMAJ(TEvenementErrImp, 17)
KC_EVENEMENT_SVCMAJ(TEvenementErrPre, 18)
KC_EVENEMENT_SVCMAJ(TEvenementErrInstCreatProc, 19)
KC_EVENEMENT_SVCMAJ(TEvenementErreurTeleIna, 20)
KC_EVENEMENT_SVCMAJ(TEvenementTimeOut, 21)
KC_EVENEMENT_SVCMAJ(TEvenementEnreProd, 22)
KC_EVENEMENT_SVCMAJ(TEvenementEnreNouvInstProd, 23)
KC_EVENEMENT_SVCMAJ(TEvenementEnreMajProd, 24)
KC_EVENEMENT_SVCMAJ(TEvenementErrConnex, 25)
KC_EVENEMENT_SVCMAJ(TEvenementErrNamedPipe, 26)
KC_EVENEMENT_SVCMAJ(TEvenementErrNamedPipeMess, 27)
KC_EVENEMENT_SVCMAJ(TEvenementChangOpt, 28)
KC_EVENEMENT_SVCMAJ(TEvenementMeillVers, 29)
KC_EVENEMENT_SVCMAJ(TEvenementTraceInfo, 30)
KC_EVENEMENT_SVCMAJ(TEvenementDossierInaccessible, 31)
KC_EVENEMENT_SVCMAJ(TEvenementRefusArret, 32)
KC_EVENEMENT_SVCMAJ(TEvenementVersionExacte, 33)
KC_EVENEMENT_SVCMAJ(TEvenementFinTele, 34)
KC_EVENEMENT_SVCMAJ(TEvenementDebTel, 35)
KC_EVENEMENT_SVCMAJ(TEvenementClean, 36)
KC_EVENEMENT_SVCMAJ(TEvenementPertInter, 37)
KC_EVENEMENT_SVCMAJ(TEvenementFermeture, 38)
KC_EVENEMENT_SVCMAJ(TEvenementInterOK, 39)
KC_EVENEMENT_SVCMAJ(TEvenementDemarrage, 40)
KC_EVENEMENT_SVCMAJ(TEvenementChangProx, 41)
KC_EVENEMENT_SVCMAJ(TEvenementErrTele, 42)
KC_EVENEMENT_SVCMAJ(TEvenementTypeMimeInvalid, 43)
KC_EVENEMENT_SVCMAJ(TEvenementErrHttp, 44)
KC_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttp, 45)
KC_EVENEMENT_SVCMAJ(TEvenementErrSoapServeur, 46)
KC_EVENEMENT_SVCMAJ(TEvenementTelechargementLangue, 47)

#undef KC_EVENEMENT_SVCMAJ

// The error results: fields written after the base's, in order.
class TSvcMajErreur : public TErreur {
  KC_CLASSE(TSvcMajErreur, TErreur)

 public:
  explicit TSvcMajErreur(bool libererSurDerniereRef = true) : TErreur(libererSurDerniereRef) {}
};

#define KC_ERREUR_SVCMAJ_CHAINE(T)                                                           \
  class T : public TSvcMajErreur {                                                           \
    KC_CLASSE(T, TSvcMajErreur)                                                              \
                                                                                             \
   public:                                                                                   \
    explicit T(bool libererSurDerniereRef = true) : TSvcMajErreur(libererSurDerniereRef) {}  \
    explicit T(std::string valeur) : TSvcMajErreur(true), FValeur(std::move(valeur)) {}      \
    std::string GetMessage() override;                                                       \
    void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;   \
    void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override; \
    const std::string& Valeur() const { return FValeur; }                                    \
                                                                                             \
   private:                                                                                  \
    std::string FValeur;                                                                     \
  };

KC_ERREUR_SVCMAJ_CHAINE(TSvcMajErreurVersionInexistante)
KC_ERREUR_SVCMAJ_CHAINE(TSvcMajErreurVersionEnCours)
KC_ERREUR_SVCMAJ_CHAINE(TSvcMajErreurFichierNonSigne)
KC_ERREUR_SVCMAJ_CHAINE(TSvcMajErreurInstallation)

#undef KC_ERREUR_SVCMAJ_CHAINE

class TSvcMajErreurConnecWinHttp : public TSvcMajErreur {
  KC_CLASSE(TSvcMajErreurConnecWinHttp, TSvcMajErreur)

 public:
  explicit TSvcMajErreurConnecWinHttp(bool libererSurDerniereRef = true) : TSvcMajErreur(libererSurDerniereRef) {}
  explicit TSvcMajErreurConnecWinHttp(int32_t code) : TSvcMajErreur(true), FCode(code) {}
  std::string GetMessage() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  int32_t Code() const { return FCode; }

 private:
  int32_t FCode = 0;
};

class TSvcMajErreurPlaceDisqueInsuffisante : public TSvcMajErreur {
  KC_CLASSE(TSvcMajErreurPlaceDisqueInsuffisante, TSvcMajErreur)

 public:
  explicit TSvcMajErreurPlaceDisqueInsuffisante(bool libererSurDerniereRef = true)
      : TSvcMajErreur(libererSurDerniereRef) {}
  TSvcMajErreurPlaceDisqueInsuffisante(int32_t placeMo, std::string lecteur)
      : TSvcMajErreur(true), FPlaceMo(placeMo), FLecteur(std::move(lecteur)) {}
  std::string GetMessage() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  int32_t FPlaceMo = 0;
  std::string FLecteur;
};

struct IErreurTypeMimeNonValide : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{78D86EC1-8609-4030-9B20-338C6A8262D1}");
  virtual void GetContenu(std::string& contenu) = 0;
};

class TSvcMajErreurTypeMimeNonValide : public TImplemente<TSvcMajErreur, IErreurTypeMimeNonValide> {
  KC_CLASSE(TSvcMajErreurTypeMimeNonValide, TSvcMajErreur)

 public:
  explicit TSvcMajErreurTypeMimeNonValide(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}
  TSvcMajErreurTypeMimeNonValide(std::string typeMime, std::string contenu)
      : TImplemente(true), FTypeMime(std::move(typeMime)), FContenu(std::move(contenu)) {}
  std::string GetMessage() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void GetContenu(std::string& contenu) override { contenu = FContenu; }

 private:
  std::string FTypeMime;
  std::string FContenu;
};

// Declares every event and error class of this unit in the registry.
void DeclarerEvenementsSvcMaj();

class TFSSerialisationXml {
 public:
  TFSSerialisationXml() = delete;
  // The object the element describes, or null when it has no "metainfo".
  // A name that is not a class of this unit is refused (EConvertError)
  // before anything is created; so is a failing attribute.
  static void DeserialiserDepuisXml(const platform::TNoeudXml& noeudPere, Intf<IInterface>& resultat);
};

// Limits of a journal document read from another process.
inline constexpr size_t kTailleMaxDocumentJournal = size_t{8} << 20;
inline constexpr size_t kProfondeurMaxDocumentJournal = 16;
// Parses a journal document: no DTD, no entity, size and depth bounded;
// raises platform::EXmlErreur otherwise.
platform::TDocumentXml ChargerDocumentJournal(std::string_view texte);

}  // namespace kc
