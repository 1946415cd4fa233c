declare function local:f($a as xs:decimal) as xs:string {"x"};
declare function local:f($b as xs:decimal) as xs:string {"y"}; for $x in (1) return $x