#pragma once
// The request fields of an order as bytes, and a users-base or base command
// serialised for broadcasting: what the tests of the orders compare and push.

#include <cstdint>
#include <string>
#include <vector>

#include "clientserver/orders/OrdresReseau.h"
#include "core/stream/BinaryFormatter.h"
#include "netbase/Commandes.h"
#include "netbase/FichierNetBase.h"

namespace kc::essai {

// The request fields alone (EcrireRequete), as a binary formatter in UTF-8
// writes them.
inline std::vector<uint8_t> OctetsRequete(TOrdreReseau& ordre) {
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  ordre.EcrireRequete(f.get());
  std::vector<uint8_t> o(static_cast<size_t>(flux.GetSize()));
  flux.SetPosition(0);
  flux.Read(o.data(), static_cast<int64_t>(o.size()));
  return o;
}

// The creation of an article of `table` as one serialised command marked
// for the clients.
inline TypeCommandeSerialisee CreationDiffusee(TNetXi* table, uint32_t numero) {
  Intf<IFSFichierCommandes> garde(
      static_cast<IFSFichierCommandes*>(Nouveau<TCommandeModificationArticleElementaire>(table, 0, numero)));
  TypeActionsCommandeSerialisee diffusion;
  diffusion.Inclure(ACS_DiffusionClient);
  return SerialiserCommandeFichier(*static_cast<TCommandeModificationArticleElementaire*>(garde.get()),
                                   ClasseSupFormatterKalMonoFichier(), diffusion);
}

}  // namespace kc::essai
