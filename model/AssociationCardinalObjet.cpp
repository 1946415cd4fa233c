#include "model/AssociationCardinalObjet.h"

#include <functional>
#include <unordered_set>

namespace kc {

namespace {
constexpr size_t kPas = 20;

bool ObjetAvant(const TObjet* a, const TObjet* b) { return std::less<const TObjet*>()(a, b); }
}  // namespace

TAssociationCardinalObjet_BASE::TAssociationCardinalObjet_BASE(TObjet* defaut, bool unique, bool proprietaire,
                                                               bool parObjet, bool libererSurDerniereRef)
    : TObjetInterfacable(libererSurDerniereRef),
      FDefaut(defaut),
      FUnique(unique),
      FProprietaire(proprietaire),
      FParObjet(parObjet) {}

TAssociationCardinalObjet_BASE::~TAssociationCardinalObjet_BASE() { Vider(); }

void TAssociationCardinalObjet_BASE::Reserver(std::vector<int32_t>& v) {
  if (v.size() == v.capacity()) v.reserve(v.capacity() + kPas);
}

bool TAssociationCardinalObjet_BASE::ChercherCle(uint32_t cle, int32_t& position) const {
  int32_t bas = 0, haut = static_cast<int32_t>(FIndexCles.size()) - 1;
  bool trouve = false;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const uint32_t c = FEntrees[static_cast<size_t>(FIndexCles[static_cast<size_t>(milieu)])].Cle;
    if (c < cle) {
      bas = milieu + 1;
    } else {
      if (c == cle) {
        trouve = true;
        if (FUnique) {
          position = milieu;
          return true;
        }
      }
      haut = milieu - 1;  // on to the first of equal keys
    }
  }
  position = bas;
  return trouve;
}

template <class F>
int32_t TAssociationCardinalObjet_BASE::BorneInferieure(const std::vector<int32_t>& index, F avant) const {
  int32_t bas = 0, haut = static_cast<int32_t>(index.size());
  while (bas < haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    if (avant(FEntrees[static_cast<size_t>(index[static_cast<size_t>(milieu)])]))
      bas = milieu + 1;
    else
      haut = milieu;
  }
  return bas;
}

int32_t TAssociationCardinalObjet_BASE::PositionCle(int32_t emplacement) const {
  const TEntree& e = FEntrees[static_cast<size_t>(emplacement)];
  return BorneInferieure(FIndexCles, [&](const TEntree& m) {
    return m.Cle < e.Cle || (m.Cle == e.Cle && ObjetAvant(m.Valeur, e.Valeur));
  });
}

int32_t TAssociationCardinalObjet_BASE::PositionObjet(int32_t emplacement) const {
  const TEntree& e = FEntrees[static_cast<size_t>(emplacement)];
  return BorneInferieure(FIndexObjets, [&](const TEntree& m) {
    return ObjetAvant(m.Valeur, e.Valeur) || (m.Valeur == e.Valeur && m.Cle < e.Cle);
  });
}

void TAssociationCardinalObjet_BASE::InsererObjet(int32_t emplacement) {
  Reserver(FIndexObjets);
  FIndexObjets.insert(FIndexObjets.begin() + PositionObjet(emplacement), emplacement);
}

void TAssociationCardinalObjet_BASE::RetirerObjet(int32_t emplacement) {
  const int32_t p = PositionObjet(emplacement);
  if (p < static_cast<int32_t>(FIndexObjets.size()) && FIndexObjets[static_cast<size_t>(p)] == emplacement)
    FIndexObjets.erase(FIndexObjets.begin() + p);
}

bool TAssociationCardinalObjet_BASE::EstTenuAilleurs(TObjet* objet, int32_t emplacement) const {
  if (FParObjet) {
    // Equal objects are neighbours in the object index.
    const int32_t bas = BorneInferieure(FIndexObjets, [&](const TEntree& m) { return ObjetAvant(m.Valeur, objet); });
    for (size_t i = static_cast<size_t>(bas); i < FIndexObjets.size(); ++i) {
      const int32_t s = FIndexObjets[i];
      if (FEntrees[static_cast<size_t>(s)].Valeur != objet) break;
      if (s != emplacement) return true;
    }
    return false;
  }
  for (int32_t s : FIndexCles)
    if (s != emplacement && FEntrees[static_cast<size_t>(s)].Valeur == objet) return true;
  return false;
}

void TAssociationCardinalObjet_BASE::Liberer(TObjet* objet) {
  if (FProprietaire && objet && objet != FDefaut) LibererObjet(objet);
}

TObjet* TAssociationCardinalObjet_BASE::GetValeur(uint32_t cle) const {
  int32_t p;
  if (!ChercherCle(cle, p)) return FDefaut;
  return FEntrees[static_cast<size_t>(FIndexCles[static_cast<size_t>(p)])].Valeur;
}

void TAssociationCardinalObjet_BASE::SetValeur(uint32_t cle, TObjet* valeur) {
  int32_t p;
  const bool present = ChercherCle(cle, p);
  if (valeur != FDefaut) {
    if (!present) {
      int32_t s;
      if (!FLibres.empty()) {
        s = FLibres.back();
        FLibres.pop_back();
      } else {
        if (static_cast<size_t>(FUtilises) == FEntrees.size()) FEntrees.resize(FEntrees.size() + kPas);
        s = FUtilises++;
      }
      FEntrees[static_cast<size_t>(s)] = {cle, valeur};
      Reserver(FIndexCles);
      FIndexCles.insert(FIndexCles.begin() + p, s);
      if (FParObjet) InsererObjet(s);
      return;
    }
    const int32_t s = FIndexCles[static_cast<size_t>(p)];
    TObjet* ancien = FEntrees[static_cast<size_t>(s)].Valeur;
    if (ancien == valeur) return;
    if (!FUnique || FParObjet) {
      if (FParObjet) RetirerObjet(s);
      FIndexCles.erase(FIndexCles.begin() + p);
      FEntrees[static_cast<size_t>(s)].Valeur = valeur;
      FIndexCles.insert(FIndexCles.begin() + PositionCle(s), s);
      if (FParObjet) InsererObjet(s);
    } else {
      FEntrees[static_cast<size_t>(s)].Valeur = valeur;
    }
    // The replaced object goes when no other key holds it (a leak otherwise).
    if (!EstTenuAilleurs(ancien, -1)) Liberer(ancien);
    return;
  }
  if (!present) return;
  const int32_t s = FIndexCles[static_cast<size_t>(p)];
  TObjet* retire = FEntrees[static_cast<size_t>(s)].Valeur;
  if (FParObjet) RetirerObjet(s);
  FIndexCles.erase(FIndexCles.begin() + p);
  FEntrees[static_cast<size_t>(s)].Valeur = FDefaut;
  FLibres.push_back(s);
  if (!EstTenuAilleurs(retire, -1)) Liberer(retire);
}

void TAssociationCardinalObjet_BASE::Vider() {
  if (FProprietaire) {
    // Each distinct object once, whether or not the object index is kept.
    std::unordered_set<TObjet*> liberes;
    for (int32_t s : FIndexCles) {
      TObjet* o = FEntrees[static_cast<size_t>(s)].Valeur;
      if (o && o != FDefaut && liberes.insert(o).second) Liberer(o);
    }
  }
  for (int32_t i = 0; i < FUtilises; ++i) FEntrees[static_cast<size_t>(i)] = TEntree{0, FDefaut};
  FUtilises = 0;
  FLibres.clear();
  FIndexCles.clear();
  FIndexObjets.clear();
}

void TAssociationCardinalObjet::LibererObjet(TObjet*& objet) {
  if (!objet) return;
  objet->Free();
  objet = nullptr;
}

}  // namespace kc
