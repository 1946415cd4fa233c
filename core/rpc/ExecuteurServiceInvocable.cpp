/*
 * Carries calls of a described interface as bytes, for the caller and for the executing side. The
 * calling hub writes the in values from the caller's frame, passes the bytes to its transport and
 * reads the out values back into the same frame. The engine rebuilds the values from the request,
 * replays the call through its own hub's TransmettreAppel and writes the response. It uses a
 * marshalling plan prepared in its constructor when the method has one, and containers otherwise.
 * The bytes carry no parameter names written here, so the reading and writing loops must keep the
 * same order and the same flags.
 */
#include "core/rpc/ExecuteurServiceInvocable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>

#include "core/stream/BinaryFormatter.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/stream/Stream.h"

namespace kc {

namespace {

// Refuses indexes 0 to 2 like unknown ones, since reference counting and QueryInterface are not
// carried as bytes. info must not be null; the reference returned points into the description and
// lives no longer than it.
TInfoMethodeServiceInvocable& MethodeAppelable(IInfoServiceInvocable* info, int32_t indice) {
  TInfoMethodeServiceInvocable* m = indice >= 3 ? info->GetInfoMethodeDIndice(indice) : nullptr;
  if (!m) {
    std::string nom;
    info->GetNom(nom);
    throw Exception(Format("Méthode d'indice %d inconnue de l'interface %s", {indice, nom}));
  }
  return *m;
}

// A memory stream of the calling thread for the length of one call, taken
// from a few kept between calls (a call made during another takes its own),
// so that a call does not allocate its buffers again. Streams that grew
// large are not kept.
class TFluxDeTravail {
 public:
  TFluxDeTravail() {
    auto& reserve = Reserve();
    if (reserve.empty()) {
      FFlux = std::make_unique<TMemoryStream>();
    } else {
      // The stream leaves the reserve while in use, which is what keeps a nested call from writing
      // into it.
      FFlux = std::move(reserve.back());
      reserve.pop_back();
    }
  }
  ~TFluxDeTravail() {
    auto& reserve = Reserve();
    // Bounds what a thread keeps to four streams. One holding 65536 bytes may be kept, one holding
    // 65537 is freed with FFlux. Clearing before the push matters because the constructor hands
    // out a kept stream as it is.
    if (reserve.size() < 4 && FFlux->GetSize() <= 64 * 1024) {
      FFlux->Clear();
      reserve.push_back(std::move(FFlux));
    }
  }
  TFluxDeTravail(const TFluxDeTravail&) = delete;
  TFluxDeTravail& operator=(const TFluxDeTravail&) = delete;
  TMemoryStream& operator*() { return *FFlux; }

 private:
  static std::vector<std::unique_ptr<TMemoryStream>>& Reserve() {
    // One reserve per thread, so no lock is needed.
    thread_local std::vector<std::unique_ptr<TMemoryStream>> reserve;
    return reserve;
  }
  std::unique_ptr<TMemoryStream> FFlux;
};

}  // namespace

void EcrireRequete(TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre, IFormatter* formateur) {
  TCadreAppelCourant courant(methode, cadre);
  const auto& parametres = methode.FInfoParametres.FInfoParametres;
  for (size_t i = 0; i < parametres.size(); ++i) {
    TInfoParametreServiceInvocable* p = parametres[i].get();
    if (p->FModes & mpEntrant) {
      if (!p->FSerialisateur) throw Exception(Format("Le paramètre %s n'a pas de sérialisateur", {p->FNom}));
      // Slot i of the frame belongs to description i, so skipping a parameter that is not
      // mpEntrant must not shift the index.
      p->FSerialisateur->ValeurVersFormateur(cadre.Valeur(i), formateur, false);
    }
  }
}

void LireReponse(TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre, IFormatter* formateur) {
  const auto& parametres = methode.FInfoParametres.FInfoParametres;
  // The test comes before the decrement: three parameters give 2, 1, 0, and none gives no pass,
  // without the unsigned index wrapping. The order mirrors the loops that write the response in
  // the engine.
  for (size_t i = parametres.size(); i-- > 0;) {
    TInfoParametreServiceInvocable* p = parametres[i].get();
    if (p->FModes & mpSortant) {
      if (!p->FSerialisateur) throw Exception(Format("Le paramètre %s n'a pas de sérialisateur", {p->FNom}));
      p->FSerialisateur->FormateurVersValeur(cadre.Valeur(i), formateur, p->RetourSurPlace());
    }
  }
}

// ---------------------------------------------------------------------------

TConcentrateurServiceInvocable::TConcentrateurServiceInvocable(Intf<IInfoServiceInvocable> info, TTransport transport)
    : TConcentrateurDInterface(true), FTransport(std::move(transport)) {
  // FContexte stays empty with this constructor, so Invoquer sets a null context on its
  // formatters.
  Initialiser(info);
}

TConcentrateurServiceInvocable::TConcentrateurServiceInvocable(TTransport transport, TContexte contexte,
                                                               bool libererSurDerniereRef)
    : TConcentrateurDInterface(libererSurDerniereRef), FTransport(std::move(transport)), FContexte(std::move(contexte)) {}

int32_t TConcentrateurServiceInvocable::Invoquer(int32_t indice, TCadreAppel& cadre) {
  // Reference counting and QueryInterface are answered locally and never reach the transport.
  if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
  // Holds the hub for the whole call: the caller's last reference may go while the transport runs,
  // and the description is still needed to read the response.
  Intf<IInterface> garde(AsIInterface());
  TInfoMethodeServiceInvocable& methode = MethodeAppelable(InfoService().get(), indice);
  // Asked for once, so request and response share one context, and held here because the
  // formatters receive only a plain pointer.
  Intf<IInterface> contexte = FContexte ? FContexte() : Intf<IInterface>();
  std::string octets;
  {
    // The inner block returns the stream to the reserve before the transport runs, so calls made
    // meanwhile can use it. The formatter, declared later, is destroyed first, and octets keeps
    // its own copy of the bytes.
    TFluxDeTravail travail;
    TMemoryStream& requete = *travail;
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &requete);
    formateur.SetContexte(contexte.get());
    EcrireRequete(methode, cadre, &formateur);
    octets.assign(requete.Octets());
  }
  std::string reponse = FTransport(indice, methode.FAutorisationsSpeciales, octets);
  TMemoryStream flux(TMemoryStream::Vue, reponse);
  TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
  formateur.SetContexte(contexte.get());
  LireReponse(methode, cadre, &formateur);
  return methode.FTaillePile;
}

// ---------------------------------------------------------------------------

// The marshalling plan of a method: every value of a call (result first)
// lives in one frame block at its own offset, built in place with the
// type's C++ operations; nothing is allocated per parameter. A method gets a
// plan only when each of its serialisers reads and writes a value at an
// address (open arrays need their container) and its value type is known.
struct TExecuteurServiceInvocable::TPlanAppel {
  // The pointers are borrowed from the description, which the engine holds in FInfo. FOffset
  // counts from the start of the block and is a multiple of the value's alignment.
  struct TValeur {
    TInfoParametreServiceInvocable* FInfo;
    ISerialisateurParametre* FSerialisateur;
    const TTypeNatif* FNatif;  // null: FTailleBrute zero bytes
    size_t FTailleBrute;
    size_t FOffset;
  };
  // In description order: entry i matches slot i of the frame.
  std::vector<TValeur> FValeurs;
  size_t FTaille = 0;
  size_t FAlignement = 1;

  static std::unique_ptr<const TPlanAppel> Construire(TInfoMethodeServiceInvocable& methode);
};

// A null answer is not an error: it sends the method to ExecuterAvecConteneurs. A method without
// parameters or result descriptions still gets a plan, an empty one.
std::unique_ptr<const TExecuteurServiceInvocable::TPlanAppel> TExecuteurServiceInvocable::TPlanAppel::Construire(
    TInfoMethodeServiceInvocable& methode) {
  auto plan = std::make_unique<TPlanAppel>();
  for (int32_t i = 0; i < methode.GetNombreParametres(); ++i) {
    TInfoParametreServiceInvocable* p = methode.GetIEmeInfoParametre(i);
    if (!p->FSerialisateur) return nullptr;
    auto* s = dynamic_cast<TSerialisateurParametre*>(p->FSerialisateur.get());
    if (!s) return nullptr;
    // The serialisers whose containers only hold a value at an address.
    const std::type_info& classe = typeid(*s);
    // typeid compares exact classes, so a class derived from one of these is not accepted and goes
    // through containers.
    const bool direct = classe == typeid(TSerialisateurParametreRaw) || classe == typeid(TSerialisateurParametreString) ||
                        classe == typeid(TSerialisateurParametreWideString) ||
                        classe == typeid(TSerialisateurParametreInterface) ||
                        classe == typeid(TSerialisateurParametreObject) ||
                        classe == typeid(TSerialisateurParametreRecord) ||
                        classe == typeid(TSerialisateurParametreTableauDynamique) ||
                        classe == typeid(TSerialisateurParametreTableauTailleFixe);
    if (!direct) return nullptr;
    TValeur v{p, p->FSerialisateur.get(), s->Natif(), 0, 0};
    size_t taille, alignement;
    if (v.FNatif) {
      taille = v.FNatif->Taille;
      // At least 1, because the rounding below divides by it.
      alignement = std::max<size_t>(v.FNatif->Alignement, 1);
    } else if (auto* brut = dynamic_cast<TSerialisateurParametreRaw*>(s)) {
      v.FTailleBrute = static_cast<size_t>(brut->Taille());
      taille = v.FTailleBrute;
      // Only the size of such a value is known, so it gets the strictest fundamental alignment.
      alignement = alignof(std::max_align_t);
    } else {
      return nullptr;
    }
    // Rounds the end of the previous value up to this one's alignment. With FTaille at 5 and an
    // 8-byte value aligned on 8, (5 + 7) / 8 * 8 gives offset 8, and FTaille becomes 16.
    plan->FTaille = (plan->FTaille + alignement - 1) / alignement * alignement;
    v.FOffset = plan->FTaille;
    // A value of size 0 still takes one byte, so that no two values share an address.
    plan->FTaille += std::max<size_t>(taille, 1);
    plan->FAlignement = std::max(plan->FAlignement, alignement);
    plan->FValeurs.push_back(v);
  }
  return plan;
}

// The hub is created with false, so its reference count does not free it; FConcentrateur owns it.
TExecuteurServiceInvocable::TExecuteurServiceInvocable(Intf<IInfoServiceInvocable> info)
    : FInfo(std::move(info)), FConcentrateur(Nouveau<TConcentrateurDInterface>(false)) {
  FConcentrateur->Initialiser(FInfo);
  for (int32_t i = 0; i < FInfo->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = FInfo->GetInfoMethodeDIndice(i);
    // A null entry is pushed for 0 to 2 and for missing methods, so that a position in FPlans is
    // the method's index.
    FPlans.push_back(i >= 3 && m ? TPlanAppel::Construire(*m) : nullptr);
  }
}

// Defined here because destroying FPlans needs the complete TPlanAppel, which the header only
// declares.
TExecuteurServiceInvocable::~TExecuteurServiceInvocable() = default;

int32_t TExecuteurServiceInvocable::AutorisationsSpeciales(int32_t indice) const {
  TInfoMethodeServiceInvocable* m = FInfo->GetInfoMethodeDIndice(indice);
  return m ? m->FAutorisationsSpeciales : -1;
}

// Values are built, filled from the request, passed to the call, then written out. reponse is
// assigned last, so an exception from an earlier step leaves it unchanged.
void TExecuteurServiceInvocable::Executer(IInterface* implementation, int32_t indice, const std::string& requete,
                                          const Intf<IInterface>& contexte, std::string& reponse) {
  if (!implementation) throw Exception("Aucune implémentation pour exécuter l'appel");
  TInfoMethodeServiceInvocable& methode = MethodeAppelable(FInfo.get(), indice);
  const TPlanAppel* plan = static_cast<size_t>(indice) < FPlans.size() ? FPlans[static_cast<size_t>(indice)].get() : nullptr;
  if (!plan) {
    ExecuterAvecConteneurs(implementation, methode, indice, requete, contexte, reponse);
    return;
  }
  const size_t n = plan->FValeurs.size();

  // The frame block, on the stack when it is small; then the values built in
  // it, reset (freeing objects) and destroyed in every case, first to last.
  constexpr size_t kPile = 512, kValeursPile = 16;
  alignas(std::max_align_t) unsigned char pile[kPile];
  // tas and valeursTas are declared before construites, so they are destroyed after it: the values
  // are cleaned up while their block and address table still exist. The aligned delete must
  // receive the alignment given to new.
  struct TBlocTas {
    void* p = nullptr;
    size_t alignement = 1;
    ~TBlocTas() {
      if (p) ::operator delete(p, std::align_val_t(alignement));
    }
  } tas;
  unsigned char* bloc = pile;
  // A block of 512 bytes stays on the stack and one of 513 goes to the heap, as does a small one
  // whose alignment exceeds what pile offers.
  if (plan->FTaille > kPile || plan->FAlignement > alignof(std::max_align_t)) {
    tas.alignement = plan->FAlignement;
    tas.p = ::operator new(plan->FTaille, std::align_val_t(plan->FAlignement));
    bloc = static_cast<unsigned char*>(tas.p);
  }
  void* valeursPile[kValeursPile];
  std::vector<void*> valeursTas;
  void** valeurs = valeursPile;
  if (n > kValeursPile) {
    // Sized once and not changed afterwards, so the pointer from data() stays valid for the frame.
    valeursTas.resize(n);
    valeurs = valeursTas.data();
  }
  struct TValeursConstruites {
    const TPlanAppel& plan;
    void** valeurs;
    size_t nombre = 0;
    ~TValeursConstruites() {
      for (size_t i = 0; i < nombre; ++i) {
        const TPlanAppel::TValeur& v = plan.FValeurs[i];
        try {
          // An exception is swallowed here, since one leaving a destructor would end the program.
          // The value is still destroyed below and the loop goes on to the next.
          v.FInfo->ReinitialiserMemoireEx(valeurs[i], true);
        } catch (...) {
        }
        if (v.FNatif) v.FNatif->Detruire(valeurs[i]);
      }
    }
  } construites{*plan, valeurs};
  for (size_t i = 0; i < n; ++i) {
    const TPlanAppel::TValeur& v = plan->FValeurs[i];
    void* adresse = bloc + v.FOffset;
    if (v.FNatif)
      v.FNatif->Construire(adresse);
    else
      std::memset(adresse, 0, std::max<size_t>(v.FTailleBrute, 1));
    valeurs[i] = adresse;
    // Counted only once built: if building the third value raises, nombre is 2 and only the first
    // two are destroyed.
    construites.nombre = i + 1;
  }

  {
    TMemoryStream flux(TMemoryStream::Vue, requete);
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
    formateur.SetContexte(contexte.get());
    for (size_t i = 0; i < n; ++i) {
      const TPlanAppel::TValeur& v = plan->FValeurs[i];
      // Values that are not mpEntrant consume nothing from the request and keep their default or
      // zero bytes.
      if (v.FInfo->FModes & mpEntrant) v.FSerialisateur->FormateurVersValeur(valeurs[i], &formateur, false);
    }
  }

  TCadreAppel cadre(implementation, std::span<void*>(valeurs, n));
  FConcentrateur->TransmettreAppel(implementation, indice, cadre);

  // Taken only after the call, so that calls made by the implementation can use the reserve.
  TFluxDeTravail travail;
  TMemoryStream& flux = *travail;
  {
    TCadreAppelCourant courant(methode, cadre);
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
    // Last to first, as LireReponse reads; changing one loop alone would give values to the wrong
    // parameters.
    for (size_t i = n; i-- > 0;) {
      const TPlanAppel::TValeur& v = plan->FValeurs[i];
      if (v.FInfo->FModes & mpSortant)
        v.FSerialisateur->ValeurVersFormateur(valeurs[i], &formateur, v.FInfo->RetourSurPlace());
    }
  }
  reponse.assign(flux.Octets());
}

// Follows the same steps as the planned path, but each value lives in a container made by its own
// description, which also suits open arrays.
void TExecuteurServiceInvocable::ExecuterAvecConteneurs(IInterface* implementation, TInfoMethodeServiceInvocable& methode,
                                                        int32_t indice, const std::string& requete,
                                                        const Intf<IInterface>& contexte, std::string& reponse) {
  const int32_t n = methode.GetNombreParametres();

  // One container per description, freed (with their values) in every case.
  struct TConteneurs {
    TInfoMethodeServiceInvocable& methode;
    std::vector<TConteneurParametre*> liste;
    ~TConteneurs() {
      // Runs over the containers actually created, so a failure halfway through creation frees
      // just those.
      for (size_t i = 0; i < liste.size(); ++i) try {
          methode.GetIEmeInfoParametre(static_cast<int32_t>(i))->DetruireConteneurEx(liste[i], true);
        } catch (...) {
        }
    }
  } conteneurs{methode, {}};
  std::vector<void*> valeurs;
  for (int32_t i = 0; i < n; ++i) {
    // Stored in liste at once, so that the destructor of conteneurs frees it if a later step
    // raises.
    conteneurs.liste.push_back(methode.GetIEmeInfoParametre(i)->CreerConteneurEx());
    valeurs.push_back(conteneurs.liste.back()->FAdresseValeur);
  }

  {
    TMemoryStream flux(TMemoryStream::Vue, requete);
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
    formateur.SetContexte(contexte.get());
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = methode.GetIEmeInfoParametre(i);
      if (p->FModes & mpEntrant) {
        p->FormateurVersConteneurEx(conteneurs.liste[static_cast<size_t>(i)], &formateur, false);
        // Reading can change FAdresseValeur, so the address is taken again. The frame is built
        // after this loop and must not receive an outdated address.
        valeurs[static_cast<size_t>(i)] = conteneurs.liste[static_cast<size_t>(i)]->FAdresseValeur;
      }
    }
  }

  TCadreAppel cadre(implementation, valeurs);
  FConcentrateur->TransmettreAppel(implementation, indice, cadre);

  TFluxDeTravail travail;
  TMemoryStream& flux = *travail;
  {
    TCadreAppelCourant courant(methode, cadre);
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
    // The index is signed here, so the loop ends when it reaches -1.
    for (int32_t i = n - 1; i >= 0; --i) {
      TInfoParametreServiceInvocable* p = methode.GetIEmeInfoParametre(i);
      if (p->FModes & mpSortant)
        p->ConteneurVersFormateurEx(conteneurs.liste[static_cast<size_t>(i)], &formateur, p->RetourSurPlace());
    }
  }
  reponse.assign(flux.Octets());
}

}  // namespace kc
