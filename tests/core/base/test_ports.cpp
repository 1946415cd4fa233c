/*
 * Checks that service names resolve through the system's services database, and that a port text,
 * number or name, gets a class and a value. The "domain" rows of the second test need the database
 * entry that the first one asserts.
 */
#include <gtest/gtest.h>

#include "core/base/Ports.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_base_ports {

using namespace kc;

// The services database must know "domain" (netbase): these tests need it.
TEST(Ports, ServicesDatabaseAnswers) {
  std::optional<TypeEntreeService> s = ServiceParNom("domain", "udp");
  ASSERT_TRUE(s) << "the services database (/etc/services) has no entry domain/udp";
  EXPECT_EQ(s->Port, 53);
  EXPECT_EQ(s->Protocole, "udp");
  EXPECT_FALSE(ServiceParNom("aucun-service-de-ce-nom", "tcp"));
  EXPECT_FALSE(ServiceParNom("", "tcp"));
  // The view is 8 bytes long: "domain", a NUL and an x. Read as a C string it would match the
  // entry above, so the whole view must count.
  EXPECT_FALSE(ServiceParNom(std::string_view("domain\0x", 8), "tcp"));
}

TEST(Ports, ConvertirPortClassifiesTexts) {
  struct Cas {
    const char* texte;
    TypeDefinitionProtocole protocole;
    int classe;
    int64_t port;
  };
  // 49151 is the last registered number. Digits beyond 64 bits clamp to INT64_MAX, and 80x is
  // treated as an unknown name.
  const Cas cas[] = {
      {"8080", TCP, kPortEnregistre, 8080},
      {"50000", TCP, kPortValide, 50000},
      {"49151", UDP, kPortEnregistre, 49151},
      {"49152", UDP, kPortValide, 49152},
      {"65535", UDP, kPortValide, 65535},
      {"1", TCP, kPortEnregistre, 1},
      {"0", TCP, kPortInvalide, 0},
      {"70000", TCP, kPortInvalide, 70000},
      {"-5", TCP, kPortInvalide, -5},
      {"99999999999999999999999", TCP, kPortInvalide, INT64_MAX},
      {"domain", TCP, kPortEnregistre, 53},
      {"domain", UDP, kPortEnregistre, 53},
      {"aucun-service-de-ce-nom", TCP, kPortServiceInconnu, 0},
      {"", UDP, kPortServiceInconnu, 0},
      {"80x", TCP, kPortServiceInconnu, 0},
  };
  for (const Cas& c : cas) {
    // No row expects -1, so the port must be written on failure too.
    int64_t port = -1;
    EXPECT_EQ(ConvertirPort(c.texte, c.protocole, port), c.classe) << c.texte;
    EXPECT_EQ(port, c.port) << c.texte;
  }
  EXPECT_TRUE(PortAcceptable("domain", UDP));
  EXPECT_FALSE(PortAcceptable("0", UDP));
  EXPECT_STREQ(NomProtocole(UDP), "UDP");
  EXPECT_STREQ(NomProtocole(TCP), "TCP");
}

}  // namespace essai_core_base_ports
