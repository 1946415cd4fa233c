for $x in (1)
 return
 <a>
</a>