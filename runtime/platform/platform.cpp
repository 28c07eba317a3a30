// platform stand-ins
