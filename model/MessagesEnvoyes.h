/*
 * Declares the records and tables that log outgoing letters and SMS, each log built as a chain of
 * three classes. The _Base class holds the indexes and the tables its rows refer to, the CP class
 * adds lookups in which a person's genre is a plain integer, and the last class adds overloads
 * taking TypeGenreIndividu. A row keeps names and labels as text beside the numbers of the persons
 * and template concerned. Lookups return lists of numbers, so reading the rows is a further step
 * for the caller.
 */
#pragma once
// Letters and SMS sent: who received them, whom they were about, when,
// through which template and medium; for an SMS the gateway's identifier,
// status, error and cost. Shared tables of three levels; TRequetesMessage
// holds the messaging tables.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/EnumSet.h"
#include "model/BaseXi.h"
#include "model/ModelesMessages.h"

namespace kc {

// Ordinals run from 0 to 4 in this order and must match the bounds of the EnumSet below. A medium
// added at the end needs the upper bound raised to 5 and its name added to the description list;
// one inserted earlier would also shift the ordinals after it.
enum class TypeMediaMessage : uint8_t {
  MLE_Lettre, MLE_Courriel, MLE_MailevaEnvoye, MLE_MailevaDelivre, MLE_MailevaErreur
};
BOOST_DESCRIBE_ENUM(TypeMediaMessage, MLE_Lettre, MLE_Courriel, MLE_MailevaEnvoye, MLE_MailevaDelivre,
                    MLE_MailevaErreur)
using TypeMediaLettreEnvoyee = EnumSet<TypeMediaMessage, 0, 4>;  // one byte

// "Courrier", "e-mail", "Maileva" for the wanted media the set holds,
// joined by " et ".
std::string MediaLettreEnvoyeeEnTexte(const TypeMediaLettreEnvoyee& media, bool courrier, bool courriel,
                                      bool maileva);

// --- sent letters
struct TypeLettreEnvoyeeCP {
  uint32_t Ident = 0;
  int32_t _GenreDestinataire = 0;  // TypeGenreIndividu
  std::string NomDestinataire;
  // Read it together with _GenreDestinataire: the recipient is referenced by genre, and the
  // lookups below ask for both.
  uint32_t NumeroDestinataire = 0;
  int32_t _GenreCible = 0;  // TypeGenreIndividu
  std::string NomCible;
  std::string NomClasseCible;
  uint32_t NumeroCible = 0;
  int32_t _Categorie = 0;  // TypeCategorieMessage
  TDateTime DateEnvoi;
  uint32_t NumeroFichierExterne = 0;
  std::string LibelleLettreType;
  uint32_t NumeroLettreType = 0;
  TypeProduitMessage ProduitEnvoyeur = PNV_NONASSIGNE;
  uint32_t NumeroEntete = 0;
  // A set, so one letter can carry several media at once, such as MLE_Lettre with MLE_Courriel.
  TypeMediaLettreEnvoyee Media;
};
// Boost.Describe sees just the members named here. A field added to the struct but left out of
// this list still compiles, yet code walking the description passes over it.
BOOST_DESCRIBE_STRUCT(TypeLettreEnvoyeeCP, (),
                      (Ident, _GenreDestinataire, NomDestinataire, NumeroDestinataire, _GenreCible, NomCible,
                       NomClasseCible, NumeroCible, _Categorie, DateEnvoi, NumeroFichierExterne, LibelleLettreType,
                       NumeroLettreType, ProduitEnvoyeur, NumeroEntete, Media))

class TXiLettreEnvoyeeCP_Base : public TXiClientServeur<TypeLettreEnvoyeeCP> {
 public:
  // The tables are kept as plain pointers and the class declares no destructor for them, so they
  // must stay alive as long as this table uses them.
  TXiLettreEnvoyeeCP_Base(TXiEntete* entetes, TXiFichierExterne* fichiers, TXiLettreType* lettresTypes);
  void DeclarerReferencements() override;

  TXiEntete* FEntetes;
  TXiFichierExterne* FFichiers;
  TXiLettreType* FLettresTypes;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexLettreType;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexGenreDate;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexGenreDestinataire;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexProduitDate;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexDestinataireGenre;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexCibleGenre;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexEntete;
  TIndexComparaison<TypeLettreEnvoyeeCP>* FIndexFichier;
};

class TXiLettreEnvoyeeCP : public TXiLettreEnvoyeeCP_Base {
 public:
  using TXiLettreEnvoyeeCP_Base::TXiLettreEnvoyeeCP_Base;
  // The three lookups return their list by value: it is a snapshot that does not follow rows added
  // or removed afterwards.
  std::vector<uint32_t> GetLettresParLettreType(uint32_t lettreType);
  std::vector<uint32_t> GetLettresDuDestinataire(uint32_t numero, int32_t genre);
  std::vector<uint32_t> GetLettresDeLaCible(uint32_t numero, int32_t genre);
  // The name under which a sent letter's file is stored: the given name
  // when it is one plain file name; else an Exception naming it.
  static std::string GetNomFichier(const std::string& nom) { return TXiLettreTypeCP::GetNomFichier(nom); }
};

class TXiLettreEnvoyee : public TXiLettreEnvoyeeCP {
 public:
  using TXiLettreEnvoyeeCP::TXiLettreEnvoyeeCP;
  // The shared level's references, then the recipient and the target by
  // genre (the base's map of TypeGenreIndividu).
  void DeclarerReferencements() override;
  using TXiLettreEnvoyeeCP::GetLettresDeLaCible;
  using TXiLettreEnvoyeeCP::GetLettresDuDestinataire;
  // An enumeration argument selects these overloads and an int32_t argument the inherited ones.
  // The using declarations above keep both reachable, since a function declared in a derived class
  // hides those of the same name in its base.
  std::vector<uint32_t> GetLettresDuDestinataire(uint32_t numero, TypeGenreIndividu genre);
  std::vector<uint32_t> GetLettresDeLaCible(uint32_t numero, TypeGenreIndividu genre);
};

// --- sent SMS
struct TypeSMSEnvoyeCP {
  uint32_t Ident = 0;
  std::string CRSMID;  // unique, the empty identifier included
  TDateTime DateEnvoi;
  int32_t _GenreCible = 0;  // TypeGenreIndividu
  std::string NomCible;
  std::string NomClasseCible;
  uint32_t NumeroCible = 0;
  int32_t _GenreDestinataire = 0;  // TypeGenreIndividu
  std::string NomDestinataire;
  std::string TelDestinataire;
  uint32_t NumeroDestinataire = 0;
  std::string LibelleSMSType;
  uint32_t NumeroSMSType = 0;
  std::string Texte;
  int32_t CodeStatut = 0;
  std::string Erreur;
  double Cout = 0;
  TypeProduitMessage ProduitEnvoyeur = PNV_NONASSIGNE;
  bool EstExtrait = false;
};
BOOST_DESCRIBE_STRUCT(TypeSMSEnvoyeCP, (),
                      (Ident, CRSMID, DateEnvoi, _GenreCible, NomCible, NomClasseCible, NumeroCible,
                       _GenreDestinataire, NomDestinataire, TelDestinataire, NumeroDestinataire, LibelleSMSType,
                       NumeroSMSType, Texte, CodeStatut, Erreur, Cout, ProduitEnvoyeur, EstExtrait))

class TXiSMSEnvoyeCP_Base : public TXiClientServeur<TypeSMSEnvoyeCP> {
 public:
  explicit TXiSMSEnvoyeCP_Base(TXiSMSType* smsTypes);
  // TXiSMSEnvoye does not override this as TXiLettreEnvoyee does, so this version serves all three
  // levels.
  void DeclarerReferencements() override;

  TXiSMSType* FSMSTypes;
  // New records start with an empty CRSMID, so two rows left at that default would collide here.
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexCRSMID;  // unique
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexDate;
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexStatutErreur;
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexGenreDate;
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexGenreDestinataire;
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexProduitDate;
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexDestinataireGenre;
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexCibleGenre;
  TIndexComparaison<TypeSMSEnvoyeCP>* FIndexSMSType;
};

class TXiSMSEnvoyeCP : public TXiSMSEnvoyeCP_Base {
 public:
  using TXiSMSEnvoyeCP_Base::TXiSMSEnvoyeCP_Base;
  std::vector<uint32_t> GetSMSParSMSType(uint32_t smsType);
  std::vector<uint32_t> GetSMSDuDestinataire(uint32_t numero, int32_t genre);
  std::vector<uint32_t> GetSMSDeLaCible(uint32_t numero, int32_t genre);
};

class TXiSMSEnvoye : public TXiSMSEnvoyeCP {
 public:
  using TXiSMSEnvoyeCP::TXiSMSEnvoyeCP;
  using TXiSMSEnvoyeCP::GetSMSDeLaCible;
  using TXiSMSEnvoyeCP::GetSMSDuDestinataire;
  std::vector<uint32_t> GetSMSDuDestinataire(uint32_t numero, TypeGenreIndividu genre);
  std::vector<uint32_t> GetSMSDeLaCible(uint32_t numero, TypeGenreIndividu genre);
};

// The messaging tables, in the root's order.
class TRequetesMessage : public TRequetesXi {
 public:
  // Stores the pointers as given, without testing them or taking over the tables; whoever builds
  // the tables must keep them alive while this object is used.
  TRequetesMessage(TXiFichierExterne* fichiers, TXiLettreType* lettresTypes, TXiLettreEnvoyee* lettresEnvoyees,
                   TXiSMSType* smsTypes)
      : FFichiers(fichiers), FLettresTypes(lettresTypes), FLettresEnvoyees(lettresEnvoyees), FSMSTypes(smsTypes) {}

  TXiFichierExterne* FFichiers;
  TXiLettreType* FLettresTypes;
  TXiLettreEnvoyee* FLettresEnvoyees;
  TXiSMSType* FSMSTypes;
};

}  // namespace kc
