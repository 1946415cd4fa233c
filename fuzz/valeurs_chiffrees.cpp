// Scrambled values, cipher blocks and certificates read from arbitrary bytes,
// as they come from base and settings files and from the network. The first
// byte chooses the reader:
//  0  the text form of a scrambled login (SetValeurHexa); an accepted text
//     must write back the same (GetValeurHexa);
//  1  a scrambled value (DechiffrerOctets); one that unscrambles must give
//     the same clear bytes again once scrambled anew;
//  2  a record of the first version (68 or 28 bytes); once converted it must
//     unscramble;
//  3  a cipher block (TryDechiffrer); what decrypts is shorter than the block;
//  4  a certificate (Deserialiser) and its properties.
// A broken property calls std::abort so that libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/crypto/Certificats.h"
#include "core/crypto/ChiffreurAES128.h"
#include "core/crypto/ChiffrementNorvel.h"
#include "core/crypto/LoginChiffre.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::vector<uint8_t> octets(data + 1, data + size);
  try {
    switch (mode % 5) {
      case 0: {
        const std::string texte(octets.begin(), octets.end());
        kc::TypeLoginChiffre l;
        try {
          l.SetValeurHexa(texte);
        } catch (const kc::EConvertError&) {
          return 0;
        }
        if (l.GetValeurHexa() != texte) std::abort();
        std::string clair;
        kc::DechiffrerTexte(l.FValeurChiffree, clair);
        break;
      }
      case 1: {
        std::vector<uint8_t> clair;
        if (!kc::DechiffrerOctets(octets, clair)) {
          if (!clair.empty()) std::abort();
          return 0;
        }
        if (clair.size() + 4 + 1 > octets.size()) std::abort();
        std::vector<uint8_t> retour;
        if (!kc::DechiffrerOctets(kc::ChiffrerOctets(clair), retour) || retour != clair) std::abort();
        break;
      }
      case 2: {
        if (octets.size() != 68 && octets.size() != 28) {
          try {
            kc::DechiffrerAncienFormat(octets.data(), octets.size());
          } catch (const kc::Exception&) {
            return 0;  // any other size is refused
          }
          std::abort();
        }
        kc::TypeMotDePasseChiffre converti;
        if (octets.size() == 68) {
          kc::TypeLoginChiffreV1 v1;
          std::copy(octets.begin(), octets.end(), v1.Octets.begin());
          converti.FValeurChiffree = kc::TypeLoginChiffre(v1).FValeurChiffree;
        } else {
          kc::TypeMotDePasseChiffreV1 v1;
          std::copy(octets.begin(), octets.end(), v1.Octets.begin());
          converti = kc::TypeMotDePasseChiffre(v1);
          if (converti.FModeComparaison != 1) std::abort();
        }
        std::string clair;
        if (!kc::DechiffrerTexte(converti.FValeurChiffree, clair)) std::abort();
        break;
      }
      case 3: {
        static const kc::TChiffreurAES128 chiffreur("clé des essais", kc::TChiffreurAES128::kModeCBC);
        std::vector<uint8_t> sortie(octets.size());
        int64_t n = -1;
        if (chiffreur.TryDechiffrer(octets.data(), sortie.data(), static_cast<int64_t>(octets.size()), n)) {
          if (n < 0 || n >= static_cast<int64_t>(octets.size())) std::abort();
        } else if (n != 0) {
          std::abort();
        }
        break;
      }
      case 4: {
        kc::Intf<kc::ICertificat> c = kc::CreerCertificat();
        c->Deserialiser(octets);
        kc::TValeurEmpreinteSha1 e{};
        c->GetEmpreinteSha1(e);
        c->GetNomSujet(kc::CERT_X500_NAME_STR);
        c->GetUsages();
        c->GetDateDebutValidite();
        c->GetDateFinValidite();
        c->Serialiser();
        bool presente = false;
        c->ClePriveePresente(presente);
        break;
      }
    }
  } catch (const kc::Exception&) {
    // a clear error: the input is refused
  }
  return 0;
}
