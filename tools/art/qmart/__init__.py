"""Picture generator of The Quillmere: every picture is drawn here from code."""
