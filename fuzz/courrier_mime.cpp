// A mail built from fuzzed subject, recipients, display names, HTML and
// attachment name: either it is refused (a control character in a header,
// an entity the HTML table cannot read) or its text is 7-bit, every line of
// it ends with CR LF, and each line of the mail's header block is a header
// "Name: value" or the continuation of one (TAB first), so that no fuzzed
// value ever starts a header of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/Exception.h"
#include "core/stream/Stream.h"
#include "fuzz/LecteurOctets.h"
#include "output/CourrierHtml.h"
#include "output/ParametresSmtp.h"

namespace {

std::string Texte(fuzz::TLecteur& f) { return f.Octets(f.Octet()); }

void Verifier(const std::string& texte) {
  if (texte.size() < 2 || texte.compare(texte.size() - 2, 2, "\r\n") != 0) std::abort();
  for (size_t i = 0; i < texte.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(texte[i]);
    if (c >= 128) std::abort();
    if (c == '\r' && (i + 1 >= texte.size() || texte[i + 1] != '\n')) std::abort();
    if (c == '\n' && (i == 0 || texte[i - 1] != '\r')) std::abort();
  }
  // The header block of the mail: up to the first empty line.
  size_t debut = 0;
  for (;;) {
    const size_t fin = texte.find("\r\n", debut);
    if (fin == debut) break;  // the empty line
    const std::string ligne = texte.substr(debut, fin - debut);
    if (ligne[0] != '\t') {
      const size_t deuxPoints = ligne.find(':');
      if (deuxPoints == std::string::npos || deuxPoints == 0) std::abort();
      for (size_t i = 0; i < deuxPoints; ++i) {
        const char c = ligne[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) std::abort();
      }
    }
    debut = fin + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TLecteur f{data, size};
  const uint8_t choix = f.Octet();
  kc::TypeParametresSmtp p = kc::ParametresSmtpParDefaut();
  p.NomExpediteur = Texte(f);
  p.AdresseExpediteur = Texte(f);
  p.AdresseReponse = Texte(f);
  kc::TCourrierHtml courrier("Separateur");
  courrier.SetTitre(Texte(f));
  const std::string prenom = Texte(f), nom = Texte(f), adresse = Texte(f);
  try {
    for (const std::string& d : kc::TCourrierHtml::FormerAdresseEMail(prenom, nom, adresse))
      courrier.AjouterDestinataire(d, static_cast<kc::TCourrierHtml::TypeDestinataire>(choix % 3));
    courrier.AjouterDestinataire(Texte(f), kc::TCourrierHtml::TypeDestinataire::EnCopie);
    courrier.SetDeLaPartDe(Texte(f));
    const std::string nomPiece = Texte(f);
    courrier.SetContenuHtml(f.Octets(size));
    kc::TMemoryStream piece{std::string_view(nomPiece)};
    if (choix & 4) courrier.AjouterPieceJointe(&piece, nomPiece);
    if (choix & 8) courrier.AjouterPieceJointe(nullptr, nomPiece + ".pdf");
    courrier.Finaliser(kc::TCourrierHtml::GetDateRfc822());
    Verifier(courrier.EntetesEtContenu(p));
    if (choix & 16) {
      courrier.CreerCopieDeSauvegarde(adresse);
      Verifier(courrier.EntetesEtContenu(p));
    }
  } catch (const kc::Exception&) {
  }
  return 0;
}
