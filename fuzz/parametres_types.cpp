// Typed parameters, their dictionary, object, string and week-set arrays
// and week sets read from arbitrary bytes, as commands, base files and
// service calls bring them. The first byte chooses what is read (0xFD: one
// week-set parameter's value alone). Whatever was read is written back, read
// again and written again: the two writings must be equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Parametres.h"
#include "model/Domaine.h"
#include "model/InitialisationModel.h"
#include "model/ObjetParametres.h"
#include "model/ParametresDomaine.h"

namespace {

using namespace kc;

// Gives the whole stream as bytes, whatever its position was: writing leaves the position at the
// end, so it is set back to 0 before the read.
std::string Contenu(TMemoryStream& flux) {
  std::string s(static_cast<size_t>(flux.GetSize()), '\0');
  flux.SetPosition(0);
  flux.Read(s.data(), static_cast<int64_t>(s.size()));
  return s;
}

// Writes the objects, reads them back, writes them again: equal or abort.
void AllerRetour(const std::vector<Intf<IInterface>>& objets, TypeClasseFormatSerialisation format, TClasse attendue) {
  // Three streams take part: premier holds the first writing, relu gives those bytes back, and
  // second takes what was reread. Objects are compared through their bytes, so their types need no
  // equality of their own.
  TMemoryStream premier;
  Intf<IFormatter> f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &premier, false);
  f->SetAvecExceptions(true);
  for (const auto& o : objets) f->EcrireObjet(o.get(), format);
  std::string a = Contenu(premier);
  TMemoryStream relu(a);
  Intf<IFormatter> g = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &relu, false);
  g->SetAvecExceptions(true);
  TMemoryStream second;
  Intf<IFormatter> h = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &second, false);
  try {
    for (size_t i = 0; i < objets.size(); ++i) {
      // Declared inside the loop so that each read starts from a null pointer and never from the
      // previous object.
      Intf<IInterface> o;
      g->LireObjet(format, o, attendue);
      h->EcrireObjet(o.get(), format);
    }
  } catch (const Exception&) {
    std::abort();  // what we wrote must read back
  }
  // Bytes left over mean that reading took less than writing produced, a fault that equal writings
  // alone would not show.
  if (relu.Restant() != 0 || Contenu(second) != a) std::abort();
}

// Fills a parameter built here instead of letting the stream name its class. P must have a nested
// Interface type. An Exception from the first read goes to the caller as a plain refusal; one
// raised while rereading aborts in AllerRetour.
template <class P>
void ValeurSeule(IFormatter* f) {
  using I = typename P::Interface;
  Intf<I> p(static_cast<I*>(Nouveau<P>(true)));
  TFSElements::Classe()->Deserialiser(p.get(), f);
  AllerRetour({Intf<IInterface>(p.get())}, TFSElements::Classe(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression runs both initialisers once, core before model, on the first call only.
  static const bool initialise = (InitialiserUnitesCore(), InitialiserUnitesModel(), true);
  (void)initialise;
  // The mode byte must exist before data[0] is read; an input of one byte is valid and gives an
  // empty stream.
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  TMemoryStream flux(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  Intf<IFormatter> f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &flux, false);
  f->SetAvecExceptions(true);
  try {
    switch (mode % 4) {
      case 0: {  // parameters by class name, gathered in a dictionary
        TDictionnaireParametres dictionnaire;
        std::vector<Intf<IInterface>> lus;
        // At most eight objects are read, which bounds the work per input. A null object uses up a
        // turn.
        for (int i = 0; i < 8 && flux.Restant() > 0; ++i) {
          Intf<IInterface> o;
          f->LireObjet(TFSTout::Classe(), o, &TCustomParametre::ClasseInfo());
          if (!o) continue;
          Intf<ICustomParametre> p = o.Query<ICustomParametre>();
          if (!p) std::abort();
          dictionnaire.Ajouter(p.get());
          lus.push_back(o);
          // Checked as soon as it is read, so a later object that is refused does not take this
          // check away.
          AllerRetour({o}, TFSTout::Classe(), &TCustomParametre::ClasseInfo());
        }
        // Runs after every addition, so a name must still be found when parameters added later
        // share it.
        for (const auto& o : lus) {
          std::string nom = o.Query<ICustomParametre>()->GetNom();
          if (!dictionnaire.GetParametre(nom)) std::abort();
          std::string s;
          // A parameter that is not a string may raise here; catching it inside the loop lets the
          // remaining names be checked.
          try {
            dictionnaire.TryGetString(nom, s);
          } catch (const EIntfCastError&) {
          }
        }
        break;
      }
      case 1: {  // one value under the elements purpose
        // 0xFD is 253: 253 % 4 = 1 leads to this case, and without this test 253 >> 2 = 63, 63 %
        // 10 = 3 would choose the date-time parameter.
        if (mode == 0xFD) {
          ValeurSeule<TParametreDomaine>(f.get());
          break;
        }
        // The bits above the two used by the outer switch choose the type: 0x25 is 37, 37 % 4 = 1,
        // 37 >> 2 = 9, hence the object parameter.
        switch ((mode >> 2) % 10) {
          case 0: ValeurSeule<TParametreBooleen>(f.get()); break;
          case 1: ValeurSeule<TParametreByteArray>(f.get()); break;
          case 2: ValeurSeule<TParametreCardinal>(f.get()); break;
          case 3: ValeurSeule<TParametreDateTime>(f.get()); break;
          case 4: ValeurSeule<TParametreInt64>(f.get()); break;
          case 5: ValeurSeule<TParametreInteger>(f.get()); break;
          case 6: ValeurSeule<TParametreIntegerArray>(f.get()); break;
          case 7: ValeurSeule<TParametreReal>(f.get()); break;
          case 8: ValeurSeule<TParametreString>(f.get()); break;
          default: {
            Intf<IParametreObject> p(static_cast<IParametreObject*>(Nouveau<TParametreObject>(true)));
            TFSElements::Classe()->Deserialiser(p.get(), f.get());
            AllerRetour({Intf<IInterface>(p.get())}, TFSElements::Classe(), nullptr);
          }
        }
        break;
      }
      case 2: {  // arrays of strings, objects or week sets
        Intf<IInterface> o;
        f->LireObjet(TFSTout::Classe(), o, &TCustomArray::ClasseInfo());
        if (o) AllerRetour({o}, TFSTout::Classe(), &TCustomArray::ClasseInfo());
        break;
      }
      default: {  // week sets, kept as read
        // A set is read only while eight bytes remain, so a shorter tail is ignored.
        for (int i = 0; i < 16 && flux.Restant() >= 8; ++i) {
          TypeDomaine d = TMethodesDomaine_::Deserialiser(f.get());
          std::string texte = d.ToString();
          if (texte.size() > 200 || d.NombreSemaines() > 52) std::abort();
          // A set rebuilt from its mask must equal the original, and asking for the rank just past
          // the last week must still give at most 55.
          if (!(d == TypeDomaine(d.Masque())) || d.SemaineDeRang(d.NombreSemaines() + 1) > 55) std::abort();
          TMemoryStream sortie;
          Intf<IFormatter> g = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &sortie, false);
          TMethodesDomaine_::Serialiser(d, g.get());
          // The same formatter writes and then reads this stream, so it has to be rewound in
          // between.
          sortie.SetPosition(0);
          if (TMethodesDomaine_::Deserialiser(g.get()).FValeur != d.FValeur) std::abort();
        }
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
