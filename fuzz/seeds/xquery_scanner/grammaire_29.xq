declare namespace a = "u";
declare namespace a = "v"; for $x in (1) return $x