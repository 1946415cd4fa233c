xquery version "1.0";
declare boundary-space strip;
declare ordering unordered;
(: every subject, by number :)
for $m in matiere
return <matiere>$m/Libelle</matiere>
