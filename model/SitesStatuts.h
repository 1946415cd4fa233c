#pragma once
// Sites (where a university teaches, one of them the default site of new
// resources) and teacher statuses (the service quota of a kind of teacher
// and its split into categories of hours).

#include <cstdint>
#include <string>

#include "core/xi/XiClientServeur.h"
#include "model/Couleur.h"
#include "model/Domaine.h"
#include "model/GenreRessource.h"
#include "model/ProtectionArticles.h"

namespace kc {

struct TypeSite {
  uint32_t Ident = 0;
  std::string Nom;
  TColor Couleur = 0;
  bool EstParDefaut = false;
};
BOOST_DESCRIBE_STRUCT(TypeSite, (), (Ident, Nom, Couleur, EstParDefaut))

class TXiSite : public TXiClientServeur<TypeSite> {
 public:
  TXiSite();
  // An empty name, the colour of button faces, not the default.
  void InitialiserArticle(TypeSite& record) override;
  // The default site cannot be deleted.
  bool PeutSupprimerArticle(uint32_t numero) override;
  bool EstSiteParDefaut(uint32_t numero) const;
  // None for groups; else the first default site, 0 when none.
  uint32_t GetSiteParDefaut(TypeGenreRessource genre);
  std::string GetNom(uint32_t numero) const;

  TIndexComparaison<TypeSite>* FIndexNom;
  TIndexComparaison<TypeSite>* FIndexParDefaut;
};

struct TypeStatutProfesseur {
  uint32_t Ident = 0;
  std::string Nom;
  int32_t Quotite = 0;  // yearly service quota
  int32_t T1 = 0;
  int32_t T2Forfait = 0;  // a fixed part of T2
  int32_t T3 = 0;
  bool Defaut = false;  // the default status of new teachers
  int32_t QuotiteHebdomadaire = 0;
  int32_t MaxT1ParSemaine = 0;
  int32_t MaxT1ParCycle = 0;
  TypeDomaine DomaineApplication;  // the weeks the status applies to
};
BOOST_DESCRIBE_STRUCT(TypeStatutProfesseur, (),
                      (Ident, Nom, Quotite, T1, T2Forfait, T3, Defaut, QuotiteHebdomadaire, MaxT1ParSemaine,
                       MaxT1ParCycle, DomaineApplication))

class TXiStatutProfesseur : public TXiClientServeur<TypeStatutProfesseur> {
 public:
  TXiStatutProfesseur();
  // Weekly quota 2100, weeks 1 to 41.
  void InitialiserArticle(TypeStatutProfesseur& record) override;
  bool PeutModifierArticle(uint32_t numero) override;
  bool PeutSupprimerArticle(uint32_t numero) override;
  void Vider() override;

  void ProtegerStatut(uint32_t numero) { FProteges.Proteger(numero); }
  uint32_t GetStatutParDefaut();
  // Quotite - T1 - T3 - T2Forfait; raises for a number without article.
  int32_t GetT2(uint32_t numero) const;
  // T2 / T1 (0 for the number 0 or when T1 <= 0).
  double GetRatioT2T1(uint32_t numero) const;
  // The ratio times t1, rounded to the nearest integer, halves to even.
  int32_t GetT2DepuisT1(uint32_t numero, int32_t t1) const;
  // The status whose ratio, in ten-thousandths, is nearest to the one given
  // and strictly nearer than 0; ties keep the lower number.
  uint32_t GetStatutLePlusProche(double ratio) const;

  TIndexComparaison<TypeStatutProfesseur>* FIndexNom;
  TIndexComparaison<TypeStatutProfesseur>* FIndexDefaut;

 private:
  TArticlesProteges FProteges;
};

}  // namespace kc
