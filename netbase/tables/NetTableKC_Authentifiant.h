#pragma once
// "AUTHENTIFIANT": the logins and passwords with which the base's people and
// devices connect, from file version 11.0.0.0 on. The login, the password
// and its MD5 print are kept as stored (scrambled): neither conversion
// unscrambles them. The individual is found in the table of the connection
// kind; a kind outside the six known is kept, reported and never used to
// choose a table.

#include <cstdint>

#include "model/Authentifiants.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetAuthentifiant {
  uint32_t Ident = 0;
  uint32_t IdentIndividu = 0;
  // A TypeGenreConnexion, kept as its byte so that an unknown kind reads.
  uint8_t GenreConnexion = 0;
  TypeGenreAuthentifiant GenreAuthentifiant = TypeGenreAuthentifiant::GAut_Net;
  TypeLoginChiffre Login;
  TypeMotDePasseChiffre MotDePasse;
  TypeEmpreinteMD5 MD5MotDePasse;
  bool MasquerMDP = false;
  TypeModificationMotDePasse GenreModifMDP = TypeModificationMotDePasse::TMMDP_Initialisation;
  TDateTime DateModifMDP;
};
BOOST_DESCRIBE_STRUCT(TypeNetAuthentifiant, (),
                      (Ident, IdentIndividu, GenreConnexion, GenreAuthentifiant, Login, MotDePasse, MD5MotDePasse,
                       MasquerMDP, GenreModifMDP, DateModifMDP))

// "Le genre connexion n'est pas pris en charge".
extern const char* const kGenreConnexionNonPrisEnCharge;

// The table of the individuals of a connection kind; null for a kind
// outside the six (or a table the base lacks).
TXiClientServeur_* TableIndividus(const TBaseXi* base, TypeGenreConnexion genre);

class TNetAuthentifiant : public TNetXiKCType<TypeAuthentifiant, TypeNetAuthentifiant> {
  KC_CLASSE(TNetAuthentifiant, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetAuthentifiant& f, TypeAuthentifiant& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeAuthentifiant& a, TypeNetAuthentifiant& f, TypeNetCommande,
                                            uint32_t) override;
};

struct TInstanciateurAuthentifiant {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
