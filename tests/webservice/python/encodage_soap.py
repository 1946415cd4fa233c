"""The SOAP encoding schema that the RPC-encoded documents import by
namespace, given to zeep by a transport of its own: the tests run offline."""
from zeep.transports import Transport

ENCODAGE = "http://schemas.xmlsoap.org/soap/encoding/"
SCHEMA_ENCODAGE = b"""<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:tns="%s" targetNamespace="%s">
  <xs:attribute name="arrayType" type="xs:string"/>
  <xs:attribute name="offset" type="xs:string"/>
  <xs:complexType name="Array">
    <xs:sequence>
      <xs:any namespace="##any" minOccurs="0" maxOccurs="unbounded" processContents="lax"/>
    </xs:sequence>
    <xs:attribute ref="tns:arrayType"/>
    <xs:attribute ref="tns:offset"/>
    <xs:anyAttribute namespace="##other" processContents="lax"/>
  </xs:complexType>
</xs:schema>""" % (ENCODAGE.encode(), ENCODAGE.encode())


class TransportHorsLigne(Transport):
    def load(self, url):
        if url == ENCODAGE:
            return SCHEMA_ENCODAGE
        return super().load(url)
