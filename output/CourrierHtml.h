#pragma once
// TCourrierHtml: an HTML mail ready for the DATA phase of the SMTP client.
//
// Its parts: the mail (multipart/mixed, boundary given at creation), the body
// (multipart/related, boundary + "_Corps") and the HTML (text/html in
// US-ASCII, 7bit); attachments are further children of the mail, in base64.
// Both containers reduce to their only child, so a mail without attachments
// renders as one text/html part. The HTML is kept in US-ASCII: every other
// character is stored as its HTML entity, and its line breaks as CR LF.
//
// Recipients come in three kinds (blind copies appear in the envelope only).
// Header values go in as given; one holding a control character other than
// TAB makes EntetesEtContenu raise before anything is sent. An attachment
// larger than TaillePieceJointeMax is not read: the mail keeps the error and
// EntetesEtContenu raises it, so that a batch counts that mail as failed.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "output/ObjetMime.h"

namespace kc {

class TStream;
struct TypeParametresSmtp;

class TCourrierHtml : public TObjetMime {
 public:
  enum class TypeDestinataire { Direct = 0, EnCopie = 1, EnCopieCachee = 2 };

  explicit TCourrierHtml(const std::string& separateur);

  void AjouterDestinataire(const std::string& destinataire, TypeDestinataire type = TypeDestinataire::Direct);
  void AjouterDestinataire(const std::vector<std::string>& destinataires, TypeDestinataire type = TypeDestinataire::Direct);
  const std::vector<std::string>& Destinataires(TypeDestinataire type) const {
    return FDestinataires[static_cast<size_t>(type)];
  }
  // A custom header line, written after the standard ones.
  void AjouterEntetePersonnalise(const std::string& entete) { FEntetesSup.push_back(entete); }

  // The complete text of the mail with the sender of `parametres`.
  std::string EntetesEtContenu(const TypeParametresSmtp& parametres) const;
  // The envelope recipients (RCPT TO): the address of every entry of the
  // three kinds (between its first "<" and the next ">" when it has one),
  // sorted, without duplicates.
  std::vector<std::string> AdressesDestinataires() const;

  // Display forms: "\"Prénom Nom\" <adresse>" for each address of `email`
  // (split at semicolons), or "<adresse>" without a name; double quotes and
  // angle brackets of the name and addresses become underscores.
  static std::vector<std::string> FormerAdresseEMail(const std::string& prenom, const std::string& nom,
                                                     const std::string& email);
  // The date of a Date header ("Tue, 03 Feb 2015 14:05:09 +0100") in the
  // local time zone of the C library: now, or the given instant.
  static std::string GetDateRfc822();
  static std::string GetDateRfc822(std::time_t instant);
  // The text after the last dot of the name (empty without one).
  static std::string ExtraireExtension(std::string_view nomCompletFichier);
  // The media type of an attachment by its extension, ignoring ASCII case;
  // "application/octet-stream" for any other.
  static std::string TypeMediaDeNom(std::string_view nomFichier);
  // The start of an HTML document titled `titre` (& < > escaped), and its end.
  static std::string DebutHTML(const std::string& titre);
  static std::string FinHTML();

  // Adds an attachment part (base64 of the stream, from its start; none
  // gives an empty part) and returns it.
  TObjetMime& AjouterPieceJointe(TStream* pieceJointe, const std::string& nomPieceJointe);
  // Turns the mail into the sender's archive copy: a banner listing the
  // recipients after the first body tag, "Copy" before the identifier, and
  // the addresses of `adresseCopie` (split at semicolons) as only recipients.
  void CreerCopieDeSauvegarde(const std::string& adresseCopie, TDateTime quand = Now());
  // Gives the mail its Date value.
  virtual void Finaliser(const std::string& dateRfc822) { FDateRfc822 = dateRfc822; }

  std::string GetContenuHtml() const;
  void SetContenuHtml(const std::string& html);
  const std::string& Titre() const { return FTitre; }
  void SetTitre(std::string titre) { FTitre = std::move(titre); }
  const std::string& DeLaPartDe() const { return FDeLaPartDe; }
  void SetDeLaPartDe(std::string deLaPartDe) { FDeLaPartDe = std::move(deLaPartDe); }
  const std::string& NomMailer() const { return FNomMailer; }
  void SetNomMailer(std::string nomMailer) { FNomMailer = std::move(nomMailer); }
  const std::string& Identifiant() const { return FIdentifiant; }
  void SetIdentifiant(std::string identifiant) { FIdentifiant = std::move(identifiant); }
  const std::string& DateRfc822() const { return FDateRfc822; }

  // The largest attachment read, in bytes (process-wide; 25 MiB unless set).
  static void DefinirTaillePieceJointeMax(int64_t octets);
  static int64_t TaillePieceJointeMax();

 protected:
  TObjetMime& GetCorps() { return GetSection(0); }
  TObjetMime& GetSectionHtml() { return GetCorps().GetSection(0); }
  const TObjetMime& GetSectionHtml() const { return GetSection(0).GetSection(0); }

 private:
  std::array<std::vector<std::string>, 3> FDestinataires;
  std::string FTitre;
  std::string FNomMailer;
  std::string FIdentifiant;
  std::string FDateRfc822;
  std::string FDeLaPartDe;
  std::vector<std::string> FEntetesSup;
  // The first attachment refused (raised by EntetesEtContenu).
  std::string FErreurPieceJointe;
};

}  // namespace kc
