/*
 * Draws random strings from five character classes. Without required classes, it draws from one
 * pool joining the possible alphabets, and the occurrence limits play no part. With required
 * classes, it picks a class and then a character at each step, tracking the limits, the characters
 * left and the required classes still missing.
 */
#include "core/crypto/Codage.h"

#include <vector>

#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "platform/Chiffrement.h"

namespace kc {

namespace {

// The TypePwdChar value is the index, so this order must follow the enumeration. The digits 0 and
// 1 and the letters i, l and o, in either case, are left out.
constexpr const char* kAlphabets[] = {
    "23456789",
    "abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ",
    "abcdefghjkmnpqrstuvwxyz",
    "ABCDEFGHJKMNPQRSTUVWXYZ",
    "&$*%!?#@+=",
};
constexpr TypePwdChar kClasses[] = {tcNum, tcLet, tcMin, tcMaj, tcSpe};

// A uniform draw of 0 to n - 1.
size_t Tirer(size_t n) { return platform::TirageUniforme(static_cast<uint32_t>(n)); }

}  // namespace

const char* TCustomCodage::Alphabet(TypePwdChar classe) { return kAlphabets[classe]; }

std::string TCustomCodage::GetRandomString(int32_t nombreCaracteres, bool sansRepetition,
                                           const TypeOccurencesMax& occurencesMax, TypePwdChars obligatoires,
                                           TypePwdChars possibles) {
  std::string r;
  if (nombreCaracteres <= 0) return r;
  if (obligatoires.Vide()) {
    std::string pool;
    for (TypePwdChar c : kClasses)
      if (possibles.Contient(c)) pool += kAlphabets[c];
    if (pool.empty() || (sansRepetition && static_cast<size_t>(nombreCaracteres) > pool.size()))
      throw ERangeError(Format("Impossible de tirer %d caractères %sparmi %d.",
                               {nombreCaracteres, sansRepetition ? "différents " : "", static_cast<int>(pool.size())}));
    for (int32_t i = 0; i < nombreCaracteres; ++i) {
      size_t k = Tirer(pool.size());
      // Each character of the pool has the same chance, so a longer alphabet weighs more: digits
      // with specials give a digit 8 times in 18.
      r += pool[k];
      if (sansRepetition) pool.erase(k, 1);
    }
    return r;
  }
  std::array<std::string, 5> alphabets;
  std::array<int32_t, 5> restes = occurencesMax;
  for (TypePwdChar c : kClasses) alphabets[c] = kAlphabets[c];
  TypePwdChars obligatoiresUtilisables = obligatoires;
  TypePwdChars utilisables = obligatoires + possibles;
  TypePwdChars nonRepresentees = obligatoires;
  // A class allowed no character is not usable (any negative limit is none).
  for (TypePwdChar c : kClasses)
    if (restes[c] == 0) {
      utilisables.Exclure(c);
      obligatoiresUtilisables.Exclure(c);
    }
  int32_t restants = nombreCaracteres;
  // Drawing also stops once no required class is usable, so the result can be shorter than asked:
  // digits alone, limited to 2, give 2 characters for a request of 8.
  while (restants > 0 && !obligatoiresUtilisables.Vide()) {
    // When as many places remain as required classes are missing, each gets one character; another
    // free draw could leave one out.
    if (nonRepresentees.Nombre() == restants) {
      for (TypePwdChar c : kClasses)
        if (nonRepresentees.Contient(c)) r += alphabets[c][Tirer(alphabets[c].size())];
      break;
    }
    std::vector<TypePwdChar> liste;
    for (TypePwdChar c : kClasses)
      if (utilisables.Contient(c)) liste.push_back(c);
    // The class is drawn first, so usable classes are equally likely whatever the length of their
    // alphabets.
    TypePwdChar c = liste[Tirer(liste.size())];
    size_t k = Tirer(alphabets[c].size());
    r += alphabets[c][k];
    --restants;
    nonRepresentees.Exclure(c);
    if (restes[c] > 0) --restes[c];
    if (restes[c] == 0) {
      utilisables.Exclure(c);
      obligatoiresUtilisables.Exclure(c);
    } else if (sansRepetition) {
      alphabets[c].erase(k, 1);
      if (alphabets[c].empty()) {
        utilisables.Exclure(c);
        obligatoiresUtilisables.Exclure(c);
      }
    }
  }
  return r;
}

std::string TCustomCodage::GetRandomString(int32_t nombreCaracteres, bool sansRepetition, TypePwdChars obligatoires,
                                           TypePwdChars possibles) {
  // A limit of -1 is never counted down and never equals 0, so it does not exclude its class.
  return GetRandomString(nombreCaracteres, sansRepetition, {-1, -1, -1, -1, -1}, obligatoires, possibles);
}

}  // namespace kc
