return { music = true, sfx = false, musicVolume = 0.35, sfxVolume = 0.8 }
