declare
default
order empty least;
for $x in (1) return $x