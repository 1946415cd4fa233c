#pragma once
// The storage exceptions of the network base, all EExceptionNet descendants
// (core/stream/ExceptionsNet.h): each carries its result (the tree of
// gathered errors) and is serialisable. EExceptionAbandonLecture ends an
// unsuccessful reading and decides the title and message shown.

#include <cstdint>
#include <string>

#include "core/settings/TypeVersion.h"
#include "core/stream/ExceptionsNet.h"

namespace kc {

#define KC_EXCEPTION_NET(T, PARENT)      \
  class T : public PARENT {              \
    KC_EXCEPTION(T, PARENT)              \
                                         \
   public:                               \
    using PARENT::PARENT;                \
  };

KC_EXCEPTION_NET(EExceptionDeserializationNetDonnee, EExceptionNet)
KC_EXCEPTION_NET(EExceptionSerializationNetDonnee, EExceptionNet)
KC_EXCEPTION_NET(EExceptionLectureStream, EExceptionNet)
KC_EXCEPTION_NET(EExceptionFormatFichierInconnu, EExceptionNet)
KC_EXCEPTION_NET(EExceptionFichierManquant, EExceptionNet)
KC_EXCEPTION_NET(EExceptionLectureCommandesSurConversion, EExceptionNet)
KC_EXCEPTION_NET(EExceptionEcritureFichier, EExceptionNet)
KC_EXCEPTION_NET(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier)
KC_EXCEPTION_NET(EExceptionEcritureCommande, EExceptionNet)
KC_EXCEPTION_NET(EExceptionSerialisationArticle, EExceptionNet)
KC_EXCEPTION_NET(EExceptionDeserialisationArticle, EExceptionNet)
KC_EXCEPTION_NET(EExceptionVerrouillageFichier, EExceptionNet)
KC_EXCEPTION_NET(EExceptionControlePostLecture, EExceptionNet)
KC_EXCEPTION_NET(EExceptionControlePreEcriture, EExceptionNet)

#undef KC_EXCEPTION_NET

// Marks the exceptions after which the server must stop.
struct IArretServeurNecessaire : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9E3B5A71-0C2D-4F86-A1B4-6D8E2F7C9035}");
};

class EExceptionArretServeurNecessaire : public EExceptionNet, public IArretServeurNecessaire {
  KC_EXCEPTION(EExceptionArretServeurNecessaire, EExceptionNet)

 public:
  using EExceptionNet::EExceptionNet;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return EExceptionNet::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;
};

enum TypeCauseAbandonLecture : int32_t {
  PasDErreur = 0,
  VersionUlterieure = 3,
  ResterSilencieux = 7,
  CausePreRenseignee = 8,
  ErreurInconnue = 9,
};

class EExceptionAbandonLecture : public EExceptionNet {
  KC_EXCEPTION(EExceptionAbandonLecture, EExceptionNet)

 public:
  EExceptionAbandonLecture() = default;
  EExceptionAbandonLecture(TypeCauseAbandonLecture cause, Intf<IResultat> erreur)
      : EExceptionNet(std::move(erreur)), FCause(cause) {}
  // Silent: nothing. Pre-filled with a message: nothing. Otherwise the
  // default title and message of an unreadable base.
  virtual void DeterminerMessageEtTitreSelonCause();
  // The message kept for the user (the inherited one, which the rule above
  // may set).
  void SetMessage(std::string message) { FMessage = std::move(message); }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TypeCauseAbandonLecture FCause = PasDErreur;
  std::string FTitre;
};

// The base was written by a later version of the program.
class EExceptionAbandonLectureVersionUlterieure : public EExceptionAbandonLecture {
  KC_EXCEPTION(EExceptionAbandonLectureVersionUlterieure, EExceptionAbandonLecture)

 public:
  EExceptionAbandonLectureVersionUlterieure() = default;
  EExceptionAbandonLectureVersionUlterieure(TypeVersion versionLue, std::string urlSiteWeb, bool commandeMAJ,
                                            Intf<IResultat> erreur)
      : EExceptionAbandonLecture(VersionUlterieure, std::move(erreur)),
        FVersionLue(std::move(versionLue)),
        FURLSiteWeb(std::move(urlSiteWeb)),
        FCommandeMAJ(commandeMAJ) {}
  // "Mettez à jour <product> !" and the message naming the product with the
  // version read, then the update command's menu path or the web site.
  void DeterminerMessageEtTitreSelonCause() override;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TypeVersion FVersionLue;
  std::string FURLSiteWeb;
  bool FCommandeMAJ = false;
};

class EExceptionAbandonPourRecuperationBackup : public EExceptionNet {
  KC_EXCEPTION(EExceptionAbandonPourRecuperationBackup, EExceptionNet)

 public:
  EExceptionAbandonPourRecuperationBackup() = default;
  EExceptionAbandonPourRecuperationBackup(std::string nomFichierBackup, Intf<IResultat> erreur)
      : EExceptionNet(std::move(erreur)), FNomFichierBackup(std::move(nomFichierBackup)) {}

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  std::string FNomFichierBackup;
};

// Registers every exception of the family (by name, for readers).
void DeclarerExceptionsNet();

}  // namespace kc
