import
module namespace m = "urn:m";
for $x in (1) return $x