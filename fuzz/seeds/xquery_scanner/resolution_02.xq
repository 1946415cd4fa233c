for $m in matiere where $m/Libelle = "x" order by $m/Libelle descending
return <li class ="s">$m/Libelle</li>