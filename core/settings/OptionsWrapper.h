#pragma once
// Option binding: a set of program variables bound to named options with a
// default and a description, listed, edited and reset by number, saved to an
// XML file next to the program and read back at start. Each set is a
// subclass of TOptionsWrapper whose BindOptions binds its variables.

#include <boost/describe.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/text/Format.h"
#include "core/object/Interface.h"
#include "core/settings/Proprietes.h"

namespace kc {

enum TypeModeLiaison {
  mlInitWrapper,   // variables to options: the wrapper is filled from the variables
  mlValidWrapper,  // options to variables
};

struct TAutreInfo {
  std::string Description;
  std::string StrDuType;               // name of an enumeration or set type, else empty
  std::vector<std::string> ListeEnum;  // names of the enumeration's values, lowest first
  int MinEnum = 0;                     // ordinal of the lowest value
};

// The editor of a value that the options window provides.
struct IOptionSaisiesDiverses : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{32DF87D5-B3FE-4235-A270-3162E2EDA608}");
  // True when the user confirmed a new value (left in valeur).
  virtual bool SaisirValeur(TypeValeurProp& valeur, const std::string& titre, int minEnum,
                            const std::vector<std::string>& listeEnum, void* parent) = 0;
};

class TOptionsWrapper {
 public:
  explicit TOptionsWrapper(std::string nomOptions);
  virtual ~TOptionsWrapper();
  TOptionsWrapper(const TOptionsWrapper&) = delete;
  TOptionsWrapper& operator=(const TOptionsWrapper&) = delete;

  virtual void BindOptions(TypeModeLiaison mode) = 0;
  // The wrapper's class name (shown in the question before reading a file).
  virtual std::string NomClasse() const = 0;

  void Initialiser();  // Vider, then BindOptions(mlInitWrapper)
  void Valider();      // BindOptions(mlValidWrapper)
  void Vider();
  // Adds an empty sub-tree at the path in each tree where it is missing.
  void AddSubTree(std::string_view path);

  // Options by number: the leaves of the values in the tree's walking order.
  int NbOptions() const;
  std::string StrIdentifiant(int n) const;
  std::string StrDescription(int n) const;
  std::string StrType(int n) const;
  std::string StrValeur(int n) const;
  bool EstValeurParDefaut(int n) const;
  bool AffecterValeurParDefautAOptionNumero(int n);
  // A Boolean option is toggled; any other goes through the editor, and is
  // stored when the editor confirms. True.
  bool EditerOptionNumero(int n, void* parent = nullptr);

  const std::string& NomOptions() const { return FNomOptions; }
  TProprietes& ValeurOptions() { return FValeurOptions; }
  const Intf<IOptionSaisiesDiverses>& OptionSaisiesDiverses() const { return FOptionSaisiesDiverses; }
  void SetOptionSaisiesDiverses(Intf<IOptionSaisiesDiverses> editeur) { FOptionSaisiesDiverses = std::move(editeur); }

  // The program's folder, the set's name, "_" and the executable's name
  // without extension, "_POD.xml".
  std::string FichierSauvegarde() const;
  // The file name alone: "<set name>_<executable without extension>_POD.xml".
  static std::string NomFichierOptions(std::string_view nomOptions, std::string executable);
  // Writes the values under a document element "Options"; never raises.
  void ToFile();
  // Reads the file when it exists (after the question when the program was
  // started without parameters) and applies it; any error deletes the file
  // and leaves the values as they were.
  void FromFile();
  void DeleteFile();

  template <class W>
  static void ChargerDepuisFichier() {
    W wrapper;
    wrapper.FromFile();
  }

  // Whether the program was started without parameters (the launcher).
  // Replaceable, for tests; by default read from the process's command line.
  static std::function<bool()>& DemarreSansParametres();
  // The Yes/No question asked before such a read: true for Yes. Installed by
  // the frame over its message handlers; unset, the answer is No.
  static std::function<bool(const std::string& question)>& QuestionAvantLecture();

 protected:
  void Bind(std::string_view path, int32_t& val, int32_t def, std::string_view descr, TypeModeLiaison mode);
  void Bind(std::string_view path, uint32_t& val, uint32_t def, std::string_view descr, TypeModeLiaison mode);
  void Bind(std::string_view path, int64_t& val, int64_t def, std::string_view descr, TypeModeLiaison mode);
  void Bind(std::string_view path, long double& val, long double def, std::string_view descr, TypeModeLiaison mode);
  void Bind(std::string_view path, TDateTime& val, TDateTime def, std::string_view descr, TypeModeLiaison mode);
  void Bind(std::string_view path, std::string& val, std::string_view def, std::string_view descr,
            TypeModeLiaison mode);
  void Bind(std::string_view path, bool& val, bool def, std::string_view descr, TypeModeLiaison mode);
  // An enumeration described with Boost.Describe whose values fit in a byte,
  // stored as an Integer.
  template <class E>
  void BindEnum(std::string_view path, E& val, E def, std::string_view descr, std::string_view nomType,
                TypeModeLiaison mode) {
    static_assert(std::is_enum_v<E>, "enumerations whose values fit in a byte");
    uint8_t v = static_cast<uint8_t>(val);
    BindEnumOctet(path, v, static_cast<uint8_t>(def), InfoEnumeration<E>(descr, nomType), mode);
    val = static_cast<E>(v);
  }
  // A set of `taille` bytes (at most 32); without type information its text
  // is the bracketed numbers, with it the names of the element enumeration.
  void BindSet(std::string_view path, void* val, const void* def, std::string_view descr, int taille,
               TypeModeLiaison mode);
  template <class E>
  void BindSet(std::string_view path, void* val, const void* def, std::string_view descr, std::string_view nomType,
               int taille, TypeModeLiaison mode) {
    BindSetInfo(path, val, def, InfoEnumeration<E>(descr, nomType), taille, mode);
  }

 private:
  // The description with the names of an enumeration described with Boost.Describe.
  template <class E>
  static TAutreInfo InfoEnumeration(std::string_view descr, std::string_view nomType) {
    TAutreInfo info;
    info.Description = descr;
    info.StrDuType = nomType;
    int min = 255, max = 0;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
      min = std::min(min, static_cast<int>(d.value));
      max = std::max(max, static_cast<int>(d.value));
    });
    info.MinEnum = min;
    info.ListeEnum.assign(static_cast<size_t>(std::max(max - min + 1, 0)), std::string());
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
        [&](auto d) { info.ListeEnum[static_cast<size_t>(static_cast<int>(d.value) - min)] = d.name; });
    return info;
  }
  template <class T>
  void BindValeur(std::string_view path, T& val, T def, TAutreInfo info, TypeModeLiaison mode);
  void BindEnumOctet(std::string_view path, uint8_t& val, uint8_t def, TAutreInfo info, TypeModeLiaison mode);
  void BindSetInfo(std::string_view path, void* val, const void* def, TAutreInfo info, int taille,
                   TypeModeLiaison mode);
  TProprietes::TypeCoupleEnumere Option(int n) const;
  const TAutreInfo* Info(const std::string& path) const;

  std::string FNomOptions;
  TProprietes FValeurOptions;
  TProprietes FValeursParDefaut;
  std::vector<std::pair<std::string, TAutreInfo>> FAutresInfos;
  Intf<IOptionSaisiesDiverses> FOptionSaisiesDiverses;
};

// The debug options: switches and limits of the whole system.
struct TOptionsDebug {
  bool NumeroCoursDansColonne = false;
  bool NumeroCoursDansBloc = false;
  bool NumeroCoursDansFicheCours = false;
  bool AvecColonnesNbLiensEtNbTD = false;
  bool AvecPanneauLumineux = false;
  bool PageDebogageServiceWeb = false;
  bool NumeroOrdrePeriodeVisible = false;
  bool ColonneOrdreServiceNotationVisible = false;
  bool EspaceMobileAppariteur = false;
  bool TracerPoseCours = false;
  bool GenrationPourHebergementAvecMessage = false;
  bool GrillesHebdoSynchronisentGabarit = false;
  int32_t TimeoutResoluteurIntegre = 180;
  int32_t MaxSemainesResoluteurExpressCumulables = 1;
  int32_t MaxSemainesResoluteurExpressVariables = 3;
  int32_t NbMaxEvaluationsFenetreSelectionCours = 500000;
};

// The process-wide debug options (main thread).
TOptionsDebug& OptionsDebug();

class TOptionsWrapperDebug : public TOptionsWrapper {
 public:
  TOptionsWrapperDebug() : TOptionsWrapper("Options KC Debug") {}
  void BindOptions(TypeModeLiaison mode) override;
  std::string NomClasse() const override { return "TOptionsWrapperDebug"; }
};

// The library options ("Options Librairies"): every field of the
// process-wide TypeOptionsLibrairies, bound by its dotted field name, with
// the record's own defaults and descriptions.
class TOptionsWrapperLibrairies : public TOptionsWrapper {
 public:
  TOptionsWrapperLibrairies();
  void BindOptions(TypeModeLiaison mode) override;
  std::string NomClasse() const override { return "TOptionsWrapperLibrairies"; }

 private:
  template <class S>
  void LierChamps(S& valeurs, const S& defauts, const std::string& prefixe, TypeModeLiaison mode);
};

// Reads the library options from their file next to the program. Part of the
// program's start, before InitialiserOptionsDebug, which reads "debug".
void ChargerOptionsLibrairies();

// Sets the debug options' initial values (by the library option "debug"),
// then reads their file next to the program. Part of the program's start.
void InitialiserOptionsDebug();

}  // namespace kc
