/*
 * Carries interface calls as bytes, for the calling and the executing end. The calling hub writes
 * the in values, hands the bytes to FTransport and reads the answer into the caller's frame. The
 * proxy decodes the request into containers, replays the call on the implementation through its
 * own hub, then encodes the out values. The streams carry only the values, so each write loop and
 * the read loop facing it must visit the parameters in the same order.
 */
#include "core/rpc/ProxyServiceInvocable.h"

#include <memory>

#include "core/stream/BinaryFormatter.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/stream/Stream.h"

namespace kc {

namespace {

// Indices below 3, negative ones included, are not looked up: they raise the same exception as an
// index the description does not know. Callers can therefore use the returned reference without a
// test.
TInfoMethodeServiceInvocable& MethodeAppelable(IInfoServiceInvocable* info, int32_t indice) {
  TInfoMethodeServiceInvocable* m = indice >= 3 ? info->GetInfoMethodeDIndice(indice) : nullptr;
  if (!m) {
    std::string nom;
    info->GetNom(nom);
    throw Exception(Format("Méthode d'indice %d inconnue de l'interface %s", {indice, nom}));
  }
  return *m;
}

}  // namespace

void EcrireRequete(TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre, IFormatter* formateur) {
  for (int32_t i = 0; i < methode.GetNombreParametres(); ++i) {
    TInfoParametreServiceInvocable* p = methode.GetIEmeInfoParametre(i);
    // FModes is a set of bits, so an in-out parameter passes this test and the one in LireReponse.
    // A missing serializer raises only for a parameter that travels in the current direction.
    if (p->FModes & mpEntrant) {
      if (!p->FSerialisateur) throw Exception(Format("Le paramètre %s n'a pas de sérialisateur", {p->FNom}));
      p->FSerialisateur->ValeurVersFormateur(cadre.Valeur(static_cast<size_t>(i)), formateur, false);
    }
  }
}

void LireReponse(TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre, IFormatter* formateur) {
  // Goes backwards to match the write loop at the end of Executer. With out parameters 0 and 2,
  // the value of 2 is read first, then that of 0.
  for (int32_t i = methode.GetNombreParametres() - 1; i >= 0; --i) {
    TInfoParametreServiceInvocable* p = methode.GetIEmeInfoParametre(i);
    if (p->FModes & mpSortant) {
      if (!p->FSerialisateur) throw Exception(Format("Le paramètre %s n'a pas de sérialisateur", {p->FNom}));
      p->FSerialisateur->FormateurVersValeur(cadre.Valeur(static_cast<size_t>(i)), formateur, p->RetourSurPlace());
    }
  }
}

// ---------------------------------------------------------------------------

TConcentrateurServiceInvocable::TConcentrateurServiceInvocable(Intf<IInfoServiceInvocable> info, TTransport transport)
    : TConcentrateurDInterface(true), FTransport(std::move(transport)) {
  Initialiser(info);
}

int32_t TConcentrateurServiceInvocable::Invoquer(int32_t indice, TCadreAppel& cadre) {
  if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
  // Holds a reference to this hub until the call ends, so that a release made while the transport
  // runs does not destroy it under the code that follows.
  Intf<IInterface> garde(AsIInterface());
  TInfoMethodeServiceInvocable& methode = MethodeAppelable(InfoService().get(), indice);
  TMemoryStream requete;
  {
    // The inner block ends the formatter's life before the bytes of `requete` are taken.
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &requete);
    EcrireRequete(methode, cadre, &formateur);
  }
  std::string reponse = FTransport(indice, methode.FAutorisationsSpeciales, std::string(requete.Octets()));
  TMemoryStream flux(reponse);
  TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
  LireReponse(methode, cadre, &formateur);
  return methode.FTaillePile;
}

// ---------------------------------------------------------------------------

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(Intf<IInfoServiceInvocable> info,
                                                                 IInterface* implementation)
    : TObjetInterfacable(true), FInfo(std::move(info)), FImplementation(implementation) {
  FConcentrateur = Nouveau<TConcentrateurDInterface>(false);
  try {
    FConcentrateur->Initialiser(FInfo);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the hub has to be
    // freed here before the exception goes on.
    FConcentrateur->Free();
    throw;
  }
}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() { FConcentrateur->Free(); }

int32_t TProxyGeneriqueServiceInvocable::AutorisationsSpeciales(int32_t indice) const {
  TInfoMethodeServiceInvocable* m = FInfo->GetInfoMethodeDIndice(indice);
  return m ? m->FAutorisationsSpeciales : -1;
}

void TProxyGeneriqueServiceInvocable::Executer(int32_t indice, const std::string& requete,
                                               const Intf<IInterface>& contexte, std::string& reponse) {
  TInfoMethodeServiceInvocable& methode = MethodeAppelable(FInfo.get(), indice);
  const int32_t n = methode.GetNombreParametres();

  // One container per description, freed (with their values) in every case.
  struct TConteneurs {
    TInfoMethodeServiceInvocable& methode;
    // Entry i belongs to parameter i. The destructor goes by the size of this list, not by the
    // parameter count: if creating the third container throws, the two already made are still
    // freed.
    std::vector<TConteneurParametre*> liste;
    ~TConteneurs() {
      // The try is inside the loop, so one container that fails to free does not keep the others
      // from being freed, and no exception leaves the destructor.
      for (size_t i = 0; i < liste.size(); ++i) try {
          methode.GetIEmeInfoParametre(static_cast<int32_t>(i))->DetruireConteneurEx(liste[i], true);
        } catch (...) {
        }
    }
  } conteneurs{methode, {}};
  std::vector<void*> valeurs;
  for (int32_t i = 0; i < n; ++i) {
    conteneurs.liste.push_back(methode.GetIEmeInfoParametre(i)->CreerConteneurEx());
    // Out-only parameters need an address too: the replayed call writes its result there.
    valeurs.push_back(conteneurs.liste.back()->FAdresseValeur);
  }

  {
    TMemoryStream flux(requete);
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
    formateur.SetContexte(contexte.get());
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = methode.GetIEmeInfoParametre(i);
      if (p->FModes & mpEntrant) {
        p->FormateurVersConteneurEx(conteneurs.liste[static_cast<size_t>(i)], &formateur, false);
        // The address is taken again after the read, so the frame gets the container's current one
        // even if reading changed it.
        valeurs[static_cast<size_t>(i)] = conteneurs.liste[static_cast<size_t>(i)]->FAdresseValeur;
      }
    }
  }

  TCadreAppel cadre(FImplementation, valeurs);
  FConcentrateur->TransmettreAppel(FImplementation, indice, cadre);

  TMemoryStream flux;
  {
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
    for (int32_t i = n - 1; i >= 0; --i) {
      TInfoParametreServiceInvocable* p = methode.GetIEmeInfoParametre(i);
      if (p->FModes & mpSortant)
        p->ConteneurVersFormateurEx(conteneurs.liste[static_cast<size_t>(i)], &formateur, p->RetourSurPlace());
    }
  }
  // Assigned last, so a request that raises leaves the caller's string as it was.
  reponse.assign(flux.Octets());
}

// ---------------------------------------------------------------------------

TServiceInvocable::~TServiceInvocable() {
  if (FProxy) FProxy->_Release();
}

void TServiceInvocable::InscrireProxy(Intf<IInfoServiceInvocable> info, IInterface* implementation) {
  auto* proxy = Nouveau<TProxyGeneriqueServiceInvocable>(std::move(info), implementation);
  proxy->_AddRef();
  // The old proxy is released only once the new one exists: if building it throws, the service
  // keeps the proxy it had.
  if (FProxy) FProxy->_Release();
  FProxy = proxy;
}

}  // namespace kc
