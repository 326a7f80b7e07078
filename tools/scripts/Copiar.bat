#!/bin/sh
# Stand-in for a site's copy script. The load window starts
# C:\Tarvelo\VOREL\Carga\Copiar.bat, when the site has put one there, after
# the last load file of a group is written, in the load folder. A site copies
# the new files to wherever its collector loader picks them up; this example
# copies them into the folder "Enviados" beside them.
mkdir -p Enviados && cp -p CAR*.mcp Enviados/ 2>/dev/null
exit 0
